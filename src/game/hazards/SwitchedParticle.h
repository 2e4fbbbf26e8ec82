#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec3.h"

class GameObject;
class SwitchedSprite;

/// A smoke puff: plays the pictures of its `SwitchedSprite` once and then removes itself. One
/// holder object in the scene names the smoke template, which every prop that puffs smoke copies.
class SwitchedParticle final : public Component {
 public:
  /// The smoke template (designer); set on the holder only, empty on the template and its copies.
  Ref<GameObject> SmokeSlot;
  /// The scene-wide smoke template, registered by the holder at its start.
  static inline Ref<GameObject> SWsmoke;
  /// The puff's own picture switcher, taken at start.
  Ref<SwitchedSprite> SwSprite;
  /// Playback position, 0 to 1.
  float AnimaTimer = 0.f;
  /// Playback speed: position gained per second of physics step (designer).
  float EffectSpeed = 0.1f;

  /// Copies the smoke template at position and shows the copy; null without a template.
  static GameObject* PuffAt(Vec3 position);
  /// True for the object that registered the template (it hides itself).
  bool isHolder() const { return isHolder_; }
  /// No template, as at launch.
  static void ResetForNewRun() { SWsmoke = nullptr; }

  void Start() override;
  void Update() override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 private:
  bool isHolder_ = false;
};
