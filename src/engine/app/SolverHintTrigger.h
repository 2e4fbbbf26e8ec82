#pragma once

/// When a solver hint gives its input: after the shot's release, when the ball waits in the
/// catapult (before the press, which then waits for the hint's input), or whenever a value of the
/// game reads as given.
enum class SolverHintTrigger { Release, Ready, Condition };
