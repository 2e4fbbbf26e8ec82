#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RefOneOf.h"

class BaseHoleObject;
class BoxHand;
class CarHelperMover;
class MultiballLevelSideCollider;
class GameObject;
class OnetriggerBase;

/// A relay on a child area of a prop: passes every contact of its own collider to the
/// `OnetriggerBase` on `mover`, so that one owner can listen to several areas and tell them apart.
class OneTrigger final : public Component {
 public:
  /// The owner that receives the contacts (designer): a hole, a box hand, a car or a side pocket, each of which
  /// implements `OnetriggerBase`. Scene files name its object.
  RefOneOf<Component, BaseHoleObject, BoxHand, CarHelperMover, MultiballLevelSideCollider> mover;
  /// The relay object that reported a trigger contact last; valid inside the call it precedes.
  static inline Ref<GameObject> InnerSender;

  /// `InnerSender`.
  static GameObject* GetSender() { return InnerSender.get(); }
  /// No sender, as at launch.
  static void ResetForNewRun() { InnerSender = nullptr; }
  /// `mover` as the receiver of the contacts, or null.
  OnetriggerBase* Receiver() const;

  void OnTriggerEnter2D(Collider2D& other) override;
  void OnTriggerExit2D(Collider2D& other) override;
  void OnCollisionEnter2D(Collision2D& collision) override;
  void OnCollisionExit2D(Collision2D& collision) override;

  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);
};
