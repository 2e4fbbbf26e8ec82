#pragma once

class GameObject;
class Component;

/// The life-cycle notifications of components: activation, enabling and tearing down.
class Lifecycle final {
 public:
  /// The object has become active in the hierarchy: Awake (once) and OnEnable down its tree.
  static void Activate(GameObject& object);
  /// The object has become inactive in the hierarchy: OnDisable down its tree, routines stopped.
  static void Deactivate(GameObject& object);
  /// A component added to an active object, or enabled on one.
  static void AwakeAndEnable(Component& component);
  static void Disable(Component& component);
  /// OnDisable and OnDestroy for the tree, before it is freed.
  static void TearDown(GameObject& object);
  static void TearDown(Component& component);
};
