#pragma once

/// Force: accumulated and applied over the next step (newtons). Impulse: a change of momentum at once.
enum class ForceMode2D { Force = 0, Impulse = 1 };
