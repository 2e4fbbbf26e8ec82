#pragma once

/// The axis along which a capsule's rounded ends lie.
enum class CapsuleDirection2D { Vertical = 0, Horizontal = 1 };
