#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

/// The level's statistics: elapsed time, score, launch speeds, the ball-infinity flag and the
/// ball-power fraction of the HUD. One per game scene, reset by every scene load.
class PlayerStats final : public Component {
 public:
  /// A callback run after every score change.
  using OnScoreChanged = std::function<void()>;

  /// The scene's statistics; set when the component is created.
  static inline Ref<PlayerStats> _instance;

  /// Run after every `addScore`, in subscription order.
  std::vector<OnScoreChanged> onScoreChangedCallback;
  /// Elapsed level time, seconds.
  float time = 0.f;
  int currScore = 0;
  /// Highest ball speed measured just after a launch in this level, world units per second.
  float MaxStartedSpeed = 0.f;
  /// Ball speed measured just after the latest launch.
  float CurrentStartedSpeed = 0.f;
  /// How far the ball is pulled back, 0..1 of the maximum pull.
  float percentStartedStrech = 0.f;
  bool infinityApplied = false;
  /// The HUD power bar's fraction, 0..1.
  float currentPercentageBallPowerClamped = 0.f;
  bool isMaxVelocityRegistred = false;

  /// Adds to the score, then runs the score callbacks subscribed by then (the level-state check
  /// among them); a callback subscribed or removed meanwhile takes effect at the next call.
  void addScore(int scoreToAdd);
  /// The points target is reached and the level may be finished by points.
  bool CanLevelFinish() const;
  /// Records a launch speed (world units per second).
  void RegisterMaxVelocity(float vel);
  void ResetBasicStats();
  /// One step of the ball-power routine: recomputes `currentPercentageBallPowerClamped`.
  void UpdateBallPowerFraction();

  void Awake() override;
  void Start() override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 private:
  Routine BallPowerRoutine();
};
