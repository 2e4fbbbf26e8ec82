#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class GameObject;
class OnetriggerBase;

/// A relay on a child area of a prop: passes every contact of its own collider to the
/// `OnetriggerBase` on `mover`, so that one owner can listen to several areas and tell them apart.
class OneTrigger final : public Component {
 public:
  /// The object whose `OnetriggerBase` receives the contacts (designer).
  Ref<GameObject> mover;
  /// The relay object that reported a trigger contact last; valid inside the call it precedes.
  static inline Ref<GameObject> InnerSender;

  /// `InnerSender`.
  static GameObject* GetSender() { return InnerSender.get(); }
  /// The receiver on `mover`: its first component that implements `OnetriggerBase`, or null.
  OnetriggerBase* Receiver() const;

  void OnTriggerEnter2D(Collider2D& other) override;
  void OnTriggerExit2D(Collider2D& other) override;
  void OnCollisionEnter2D(Collision2D& collision) override;
  void OnCollisionExit2D(Collision2D& collision) override;

  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);
};
