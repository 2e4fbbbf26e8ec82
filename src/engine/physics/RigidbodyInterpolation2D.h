#pragma once

/// Interpolate draws the body between its last two step positions, for smooth motion at frame rates
/// above the physics rate.
enum class RigidbodyInterpolation2D { None = 0, Interpolate = 1 };
