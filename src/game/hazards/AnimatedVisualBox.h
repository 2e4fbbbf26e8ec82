#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec3.h"

class GameObject;
class Rigidbody2D;

/// The tilting picture of a box that does not break: an unrotated copy of the picture template
/// follows the body and shows the picture of its tilt.
class AnimatedVisualBox final : public Component {
 public:
  /// Divisor of the tilt: a deviation of this many degrees shows the last picture.
  static constexpr float kTiltDivisor = 89.74f;
  /// Where the far copy plays its animation, out of every view.
  static constexpr Vec3 kFarPlace{1000.f, 1000.f, 0.f};

  /// The template of the animated picture (designer); its animation holds the tilt pictures.
  Ref<GameObject> AnimatedBox;
  /// The copy that follows the body.
  Ref<GameObject> AnimatedBoxInstatiated;
  /// The far copy whose animation plays and fills the tilt lists.
  Ref<GameObject> AnimatedBoxInstatiatedStatic;
  Ref<Rigidbody2D> rb;
  /// Degrees: the body's rotation at start.
  float initalAngle = 0.f;

  /// Copies pictureTemplate at position, unrotated and shown; its animation runs only when animated.
  static GameObject* CopyPicture(GameObject& pictureTemplate, Vec3 position, bool animated);
  /// Shows on picture the tilt picture of body (its rotation from initalAngle) with divisor.
  static void ShowTilt(GameObject* picture, const Rigidbody2D* body, float initalAngle, float divisor);

  void Start() override;
  void Update() override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);
};
