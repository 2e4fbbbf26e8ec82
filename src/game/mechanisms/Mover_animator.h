#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Animator;

/// Drives the animated sprite of a mover through its animator: a snail's "Show" and "Stand"
/// states (hidden in the shell, standing, crawling), or the playback "speed" of a train's wheels.
class Mover_animator final : public Component {
 public:
  /// The animator on the sprite; the object's own when not set.
  Ref<Animator> anim;
  /// Playback speed of a moving train's animation.
  float _animSpeed = 1.f;
  /// The hide state is being entered or played (kept by the animator's state hooks).
  bool isHiddingAnimationState = false;

  bool IsHiddingAnimationState() const { return isHiddingAnimationState; }
  void SetHiddingAnimationState(bool hidding) { isHiddingAnimationState = hidding; }

  /// The snail comes out and stands.
  void SnailAppearAnima();
  /// The snail hides in its shell.
  void SnailHiddingAnima();
  void SnailStandAnima();
  /// A snail crawls (coming out with a "zhwick" when it was hidden); another mover plays at `_animSpeed`.
  void startAnimation(bool snailflag);
  /// A snail stands; another mover's animation stops.
  void StopAnimation(bool snailflag);
  /// The snail shows its hiding animation (or is not out).
  bool HiddingSnailAnimaCheck() const;
  void SetAnimSpeed(float SAnim) { _animSpeed = SAnim; }

  void Awake() override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);
};
