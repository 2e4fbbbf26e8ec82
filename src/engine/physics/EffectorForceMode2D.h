#pragma once

/// How a point effector's force falls off with distance from its centre.
enum class EffectorForceMode2D { Constant = 0, InverseLinear = 1, InverseSquared = 2 };
