/*
 * Sends components their notifications while walking object trees, with flags on each component
 * telling what is still due. Activation leads to Awake once and then OnEnable; deactivation sends
 * OnDisable only where OnEnable went out, so the two stay paired. Tearing down switches off first,
 * then marks and notifies.
 */
#include "engine/core/Lifecycle.h"

#include "engine/core/GameObject.h"
#include "engine/core/RoutineScheduler.h"

void Lifecycle::AwakeAndEnable(Component& c) {
  if (c.destroyed_) return;
  if (!c.awoken_) {
    // Set before the call, so an Awake that leads back here does not run twice.
    c.awoken_ = true;
    c.Awake();
  }
  // Awake may have switched off the component or its object, so both are checked after it.
  if (c.enabled_ && !c.enableNotified_ && c.gameObject().activeInHierarchy()) {
    c.enableNotified_ = true;
    c.OnEnable();
  }
}

void Lifecycle::Disable(Component& c) {
  if (!c.enableNotified_) return;
  c.enableNotified_ = false;
  c.OnDisable();
}

void Lifecycle::Activate(GameObject& object) {
  object.VisitTree([](GameObject& g) {
    if (!g.activeSelf_ || g.destroyed_) return false;
    // Index loop: Awake may add components to its own object.
    for (std::size_t i = 0; i < g.components_.size(); ++i) {
      if (!g.activeInHierarchy()) return false;
      AwakeAndEnable(*g.components_[i]);
    }
    return g.activeInHierarchy();
  });
}

void Lifecycle::Deactivate(GameObject& object) {
  // The object itself may be the one just switched off; below it, inactive subtrees were off already.
  object.VisitTree([&object](GameObject& g) {
    if (!g.activeSelf_ && &g != &object) return false;
    for (std::size_t i = 0; i < g.components_.size(); ++i) {
      Component& c = *g.components_[i];
      Disable(c);
      RoutineScheduler::Instance().StopAllOf(c.instanceId());
    }
    return true;
  });
}

void Lifecycle::TearDown(Component& c) {
  if (c.destroyed_) return;
  Disable(c);
  RoutineScheduler::Instance().StopAllOf(c.instanceId());
  // Marked before OnDestroy, so a nested teardown of the same component returns at once.
  c.destroyed_ = true;
  if (c.gameObject_)
    c.gameObject_->NoteTreeChangeHere();
  else
    GameObject::NoteTreeChange();
  if (c.awoken_) c.OnDestroy();
}

void Lifecycle::TearDown(GameObject& object) {
  if (object.destroyed_) return;
  // Switching off the whole tree first puts its OnDisable calls ahead of the first OnDestroy.
  if (object.activeInHierarchy()) Deactivate(object);
  object.VisitTree([](GameObject& g) {
    if (g.destroyed_) return false;
    g.destroyed_ = true;
    g.NoteTreeChangeHere();
    for (std::size_t i = 0; i < g.components_.size(); ++i) TearDown(*g.components_[i]);
    return true;
  });
}
