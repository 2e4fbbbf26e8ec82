#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/hazards/OnetriggerBase.h"

class AreaEffector2D;
class GameObject;

/// A side pocket of a multi-ball level: small balls that stay in its trigger longer than
/// `TimerDelay` are pushed out by its area effector; those that leave through its child area
/// (relayed by a `OneTrigger`) go back to the default layer.
class MultiballLevelSideCollider final : public Component, public OnetriggerBase {
 public:
  /// Pushes bodies out of the pocket while enabled (designer).
  Ref<AreaEffector2D> Area2d;
  /// Seconds small balls must stay before the push starts (designer).
  float TimerDelay = 30.f;
  /// Seconds small balls have been inside.
  float ColliderTimer = 0.f;
  /// Small balls inside.
  int colliderCounter = 0;
  /// The small balls inside.
  std::vector<Ref<GameObject>> MovedObjects;
  /// Parallel to `MovedObjects`: the ball is being pushed out.
  std::vector<bool> MoveReqest;

  /// The layer of the effector while it pushes.
  static constexpr int kPushLayer = 11;

  /// Whether the ball is listed, and if so whether it is being pushed.
  bool IsListed(const GameObject& ball) const;
  bool IsPushed(const GameObject& ball) const;

  void Update() override;
  void OnTriggerEnter2D(Collider2D& other) override;
  void OnTriggerExit2D(Collider2D& other) override;
  void CollisionEnter2D(Collision2D&) override {}
  void CollisionExit2D(Collision2D&) override {}
  void TriggerEnter2D(Collider2D&) override {}
  void TriggerExit2D(Collider2D& col) override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 private:
  int IndexOf(const GameObject& ball) const;
  void RemoveAt(int index);
  void StartPush();
};
