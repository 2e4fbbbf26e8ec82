#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/hazards/InteractableItem.h"

class ParticleSystem;
class SwitchedSprite;

/// A breakable pump with a left and a right side part: a fast ball knocks a side off and water
/// sprays from it for a while; with both sides gone the pump shakes, its hull flies off and fades,
/// and the wreck stays.
class WaterpumpObject final : public Component {
 public:
  enum class CurrentState : std::int32_t { Normall = 0, LeftDestroyed = 1, RightDestroyed = 2, AllDestroyed = 3 };

  /// The loose hull, hidden until the pump breaks up; it has a body and a sprite.
  Ref<GameObject> DetachedHull;
  Ref<ParticleSystem> ParticleObject;
  Ref<ParticleSystem> ParticleLeft;
  Ref<ParticleSystem> ParticleRight;
  /// Shown while their side sprays.
  Ref<GameObject> LeftBounceArea;
  Ref<GameObject> RightBounceArea;
  /// Strength of the hull's launch.
  float DetachedForce = 20.f;
  /// Seconds a side sprays.
  int timeToStopWaterFlow = 2;
  /// Size of the shaking before the hull flies off, world units.
  float JitterOffset = 0.1f;
  /// The side parts need a higher speed to break.
  bool low_sensivity = false;
  CurrentState objectState = CurrentState::Normall;
  /// Pictures: 0 intact, 1 one side broken, 2 wreck.
  Ref<SwitchedSprite> SwitchedBase;
  InteractableItem DetachLeftCallBack;
  InteractableItem DetachRightCallBack;

  /// Seconds of shaking before the hull flies off.
  static constexpr float kJitterSeconds = 0.2f;
  /// Physics layer of the flying hull.
  static constexpr int kHullLayer = 8;

  CurrentState ObjectState() const { return objectState; }
  bool Low_sensivity() const { return low_sensivity; }
  /// Makes callBack the single handler of the left (true) or right side's holder.
  void registerDetach(bool leftOrRight, InteractableItem::OnInteractableSignal callBack);
  /// Breaks the left (true) or right side.
  void DestroyObject(bool leftOrRight);

  void Start() override;
  void Update() override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 private:
  void StartSpray(bool left);
  Routine DoStopWaterSplash();
  Routine DoDestroyedAction();
  static void Show(const Ref<GameObject>& object, bool shown);
  static void StopJet(const Ref<ParticleSystem>& jet);
  static void DestroyOwner(const Ref<ParticleSystem>& jet);
  bool hullLaunched_ = false;
};
