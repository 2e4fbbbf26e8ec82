#pragma once

/// What a plane-bonus hole starts when the player's ball scores in it.
enum class BonusHoleType { None = 0, Plane = 1, RopeBridge = 2, TravolatorSide = 3, BigBall = 4 };
