#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"

/// The pointing hand of the help texts: a copy glides from the screen's lower right corner to a
/// spot and taps it. The first hand of a run is the kept instance that makes the copies.
class UserClickHand final : public Component {
 public:
  // --- designer ---
  /// The hand that is copied for each showing (kept hidden).
  Ref<UserClickHand> HandTemplate;
  /// This hand is a template: it hides itself and never glides.
  bool isTemplate = false;
  /// Glide fraction gained per second.
  float InternalanimTime_speed = 0.5f;

  // --- run-time ---
  /// Glide fraction, 0 at the start point, 1 at the spot.
  float animTimePos = 0.f;
  /// Where each glide starts, world units.
  Vec2 InitalPos{2.8f, -4.2f};
  /// The spot the hand glides to, world units.
  Vec2 DestPos;

  /// The kept hand that makes the copies; null before a level with a hand has started.
  static inline Ref<UserClickHand> _instanceHand;
  static UserClickHand* _instance() { return _instanceHand.get(); }

  /// Glide fraction at which the hand taps.
  static constexpr float kTapAt = 0.99f;
  /// Seconds the hand stays after its tap.
  static constexpr float kStayAfterTap = 1.f;

  /// Shows a gliding copy of the template pointing at a world point.
  void ShowHand(Vec2 Target);
  /// One frame of the glide.
  void AnimTick(float frameTime);

  static void ResetForNewRun();
  void Start() override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 private:
  Routine HandUpdate();
};
