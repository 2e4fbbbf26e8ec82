#pragma once

/// Why a player ball ended.
enum class DestroyType {
  /// Destroyed by a hazard: the next ball is prepared, then the ball goes up in smoke.
  enDESTRUCTED = 0,
  /// Stopped or given up; the caller has already prepared the next ball. The ball fades out.
  enEXPIRED = 1,
  /// Scored in a hole: the next ball is prepared, the ball is stopped and fades out.
  enGOAL = 2,
};
