#pragma once

/// The clocks of the frame loop. Set by the engine at the start of every frame; game code reads them
/// and sets timeScale.
class Time final {
 public:
  /// Fastest the game may run: the frame loop reads a larger timeScale as this.
  static constexpr float kMaxTimeScale = 100.f;
  /// 0 stops fixed steps and scaled waits; 1 is normal speed; at most kMaxTimeScale.
  static inline float timeScale = 1.f;
  /// Scaled frame time: the real frame time capped at maximumDeltaTime, times timeScale.
  /// Inside FixedUpdate it reads fixedDeltaTime.
  static inline float deltaTime = 0.f;
  /// The real frame time, uncapped and unscaled.
  static inline float unscaledDeltaTime = 0.f;
  /// Scaled game time at the start of this frame, in seconds.
  static inline float time = 0.f;
  /// Unscaled time at the start of this frame, in seconds.
  static inline float unscaledTime = 0.f;
  /// Game time of the latest physics step.
  static inline float fixedTime = 0.f;
  static inline float fixedDeltaTime = 0.02f;
  static inline float maximumDeltaTime = 1.f / 3.f;
  /// Real seconds since the engine started.
  static inline float realtimeSinceStartup = 0.f;
  static inline int frameCount = 0;
  /// True while FixedUpdate and the physics step run.
  static inline bool inFixedTimeStep = false;

  /// Exact clocks behind the float ones, so long runs do not drift.
  static inline double timeExact = 0.0;
  static inline double fixedTimeExact = 0.0;
  static inline double realtimeExact = 0.0;

  static void Reset();
};
