#pragma once

/// The ear of the game: one global volume and one global pause over every source.
class AudioListener final {
 public:
  /// Scales every source, 0..1; applied at the start and end of each frame.
  static inline float volume = 1.f;
  /// Holds every voice where it is (sources keep their state) until cleared.
  static inline bool pause = false;
};
