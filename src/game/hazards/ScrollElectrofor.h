#pragma once
#include "engine/core/Component.h"

/// The HUD's electrofor crank, worked through a slider: winding it back and forth builds up a
/// charge, which halves every `AverageCountPeriod`; while it is charged and turning, the level's
/// automatic magnet is summoned for the player.
class ScrollElectrofor final : public Component {
 public:
  /// Crank angle (degrees) at slider 0 and 1.
  float MinAngleEuler = 90.f;
  float MaxAngleEuler = -90.f;
  /// Latest slider value and its smoothed follower.
  float slider_val = 0.f;
  float prevInertiaVal = 0.f;
  /// The latest slider change went up.
  bool IncreaseOrDecrease = false;
  /// The charge.
  float AverageChangeValCounter = 0.f;
  /// Seconds after which the charge halves.
  float AverageCountPeriod = 0.5f;
  /// Fixed-step time of the next halving.
  float AverageCountTimer = 0.f;
  /// Charged state at the previous `StateChargedChange` read.
  bool PrevChargedVal = false;
  /// The player is working the crank.
  bool interactByUser = false;

  /// Above this the crank is charged.
  static constexpr float kChargedAbove = 0.03f;
  /// The crank only turns (and summons) while the slider is this far ahead of its follower.
  static constexpr float kMovingGap = 0.1f;
  /// Follow rate of the smoothed slider value, per second.
  static constexpr float kFollow = 0.95f;

  /// The HUD slider's value in [0, 1], whenever it changes: a reversal of direction charges the
  /// crank, more for a large swing far from the smoothed value.
  void setSlidingVal(float val);
  bool GetChargetActive() const { return AverageChangeValCounter > kChargedAbove; }
  /// True when the charged state differs from the previous read; the read remembers it.
  bool StateChargedChange();
  bool InteractByUser() const { return interactByUser; }

  void Update() override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 private:
  void TurnCrank();
  void SetMagnetRequest(bool on);
};
