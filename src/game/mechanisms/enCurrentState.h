#pragma once

/// Where the automatic magnet is in its appearance.
enum class enCurrentState {
  /// Hidden at its hiding place, waiting for a stuck ball or the player's call.
  hide = 0,
  /// Flying in to the appear point.
  show = 1,
  /// Charging at the appear point, stars running.
  preparing = 2,
  /// Pulling the ball, waves running.
  activative = 3,
  /// Flying back to the hiding place.
  fade = 4,
};
