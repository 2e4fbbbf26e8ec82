#pragma once

/// How a body moves: by forces (Dynamic), only by its velocity (Kinematic), or not at all (Static).
enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
