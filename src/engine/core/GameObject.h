#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

class Scene;

/// A named object in a scene with a tag, a physics layer, a transform, components and children.
class GameObject final : public Object {
 public:
  int layer = 0;
  /// The id the scene file gave the object ("#id" in paths), empty for objects made at run time.
  std::string sceneId;

  /// A new empty active object in the active scene (or under parent).
  static GameObject* Create(std::string name, Transform* parent = nullptr);

  std::string name() const override { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(std::string_view t) const { return tag_ == t; }

  bool activeSelf() const { return activeSelf_; }
  /// True once the object has been torn down at the end of a frame (it is about to be freed).
  bool destroyed() const { return destroyed_; }
  bool activeInHierarchy() const;
  /// Activation calls Awake (first time), OnEnable and OnDisable down the hierarchy and stops
  /// the routines of objects that become inactive.
  void SetActive(bool active);

  Transform& transform() const { return *transform_; }
  Scene* scene() const;
  GameObject* parent() const { return parent_; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  /// Adds a component; on an active object it is awoken and enabled at once.
  Component* AddComponent(std::unique_ptr<Component> component);

  /// The component as a T, or null. Whether a class of component is a T is learned once per class:
  /// a cast through the hierarchy compares type names, and lookups run for every object of every
  /// UI layout.
  template <class T>
  static T* As(Component* c) {
    static std::vector<signed char> isT;  // per class index: 0 not known yet, 1 a T, -1 not a T
    auto i = static_cast<std::size_t>(c->classIndex());
    if (i >= isT.size()) isT.resize(i + 1, 0);
    if (isT[i] == 0) isT[i] = dynamic_cast<T*>(c) ? 1 : -1;
    if (isT[i] < 0) return nullptr;
    if constexpr (std::is_base_of_v<Component, T>)
      return static_cast<T*>(c);
    else
      return dynamic_cast<T*>(c);  // an interface beside Component: the cast finds its place
  }

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = As<T>(c.get()); t && !c->destroyed()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    AppendComponents(out);
    return out;
  }
  /// GetComponents added to the end of a list: searches of a whole tree fill one list.
  template <class T>
  void AppendComponents(std::vector<T*>& out) const {
    for (auto& c : components_)
      if (auto* t = As<T>(c.get()); t && !c->destroyed()) out.push_back(t);
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  /// Grows with every change to which components are live or in what order they run (activation,
  /// enabling, adding, tearing down, re-parenting, roots coming or going). A list of the live
  /// components made at one value is still exact while the value holds, so the frame loop does not
  /// walk the tree or the parent chains again.
  static std::uint64_t treeVersion() { return treeVersion_; }
  static void NoteTreeChange() { ++treeVersion_; }
  /// A change at this object (its activation, components, children or place): the tree version
  /// grows, and this object and its ancestors take the new value as their subtree version.
  void NoteTreeChangeHere();
  /// The tree version of the latest change at this object or below it (or of its coming or going
  /// from its place). While it holds, the subtree's objects, activation, order and components are
  /// as they were; what is above the object may have changed.
  std::uint64_t subtreeVersion() const { return subtreeVersion_; }

  /// The first active object with the name (a path "A/B" searches from a root), in scene order.
  static GameObject* Find(std::string_view name);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  /// Visits this object and its descendants depth first; stops descending where visit returns false.
  template <class F>
  void VisitTree(F&& visit) {
    if (!visit(*this)) return;
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->VisitTree(visit);
  }

  explicit GameObject(std::string name);
  ~GameObject() override;

  /// Low-level tree edits without life-cycle notifications, for the engine's own use
  /// (loading, copying, re-parenting); game code uses SetParent and Destroy.
  void AttachChild(std::unique_ptr<GameObject> child, int index = -1);
  std::unique_ptr<GameObject> Detach();
  std::unique_ptr<Component> DetachComponent(Component* component);

 private:
  friend class Transform;
  friend class Scene;
  friend class Lifecycle;

  static inline std::uint64_t treeVersion_ = 0;

  std::uint64_t subtreeVersion_ = 0;
  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool destroyed_ = false;
  Transform* transform_ = nullptr;
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::unique_ptr<GameObject>> children_;
};

// --- templates that need GameObject complete ---

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if ((includeInactive || activeInHierarchy()))
    if (T* t = GetComponent<T>()) return t;
  for (auto& child : children_) {
    if (!includeInactive && !child->activeInHierarchy()) continue;
    if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  auto* self = const_cast<GameObject*>(this);
  self->VisitTree([&](GameObject& g) {
    if (!includeInactive && !g.activeInHierarchy()) return false;
    g.AppendComponents(out);
    return true;
  });
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* g = this; g; g = g->parent_)
    if (T* t = g->GetComponent<T>()) return t;
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return gameObject_->GetComponentInParent<T>();
}

namespace object_detail {
/// Every loaded scene's root objects, in scene order, the persistent scene last.
std::vector<GameObject*> AllRoots();
}  // namespace object_detail

template <class T>
std::vector<T*> Object::FindObjectsOfType(bool includeInactive) {
  std::vector<T*> out;
  for (GameObject* root : object_detail::AllRoots()) {
    root->VisitTree([&](GameObject& g) {
      if (!includeInactive && !g.activeSelf()) return false;
      g.AppendComponents(out);
      return true;
    });
  }
  return out;
}

template <class T>
T* Object::FindObjectOfType(bool includeInactive) {
  for (GameObject* root : object_detail::AllRoots()) {
    T* found = nullptr;
    root->VisitTree([&](GameObject& g) {
      if (found || (!includeInactive && !g.activeSelf())) return false;
      found = g.GetComponent<T>();
      return !found;
    });
    if (found) return found;
  }
  return nullptr;
}

template <class T>
T* Object::Instantiate(const T& component, Transform* parent) {
  GameObject* copy = Instantiate(component.gameObject(), parent);
  return copy ? copy->template GetComponent<T>() : nullptr;
}

template <class T>
T* Object::Instantiate(const T& component, Vec3 position, float rotation, Transform* parent) {
  GameObject* copy = Instantiate(component.gameObject(), position, rotation, parent);
  return copy ? copy->template GetComponent<T>() : nullptr;
}
