#pragma once

/// Which HUD a level shows: the registered container (`Standart`, `NoPowerBar`) or the scene's own (`Up`).
enum class HudContainerType { Standart = 0, Up = 1, NoPowerBar = 2 };
