/*
 * Keeps the tree of objects: parents own their children and components through unique_ptr, while
 * parent_, scene_ and gameObject_ point back up without owning. Changes to activation, children
 * and components made here go through NoteTreeChangeHere, so that lists cached at an older tree
 * version show as stale. Create, SetActive and AddComponent follow their edit with Lifecycle calls
 * when the object is live. AttachChild, Detach and DetachComponent only edit, and leave such calls
 * to their caller.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Scene.h"

// The transform goes in first, so the destructor, which pops components from the back, frees it
// last.
GameObject::GameObject(std::string name) : name_(std::move(name)) {
  auto t = std::make_unique<Transform>();
  transform_ = t.get();
  t->gameObject_ = this;
  components_.push_back(std::move(t));
}

GameObject::~GameObject() {
  // Children first, then components from last to first: a component may hold parts of one added
  // before it (a collider's shape on the body of its object).
  while (!children_.empty()) children_.pop_back();
  while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
  auto obj = std::make_unique<GameObject>(std::move(name));
  GameObject* raw = obj.get();
  if (parent) {
    parent->gameObject().AttachChild(std::move(obj));
  } else {
    Scene* scene = Engine::Get().activeScene();
    scene->AddRoot(std::move(obj));
  }
  if (raw->activeInHierarchy()) Lifecycle::Activate(*raw);
  return raw;
}

bool GameObject::activeInHierarchy() const {
  const GameObject* g = this;
  for (; g; g = g->parent_) {
    if (!g->activeSelf_) return false;
    // Only a root can hold a scene, since AttachChild clears the child's. A root without one
    // counts as inactive, so a subtree still being built gets no life-cycle calls.
    if (!g->parent_) return g->scene_ != nullptr;
  }
  return false;
}

void GameObject::NoteTreeChangeHere() {
  NoteTreeChange();
  // If the version is 7 and C under B under A changes, C, B and A all take 8, while a sibling of C
  // keeps its older stamp.
  for (GameObject* g = this; g; g = g->parent_) g->subtreeVersion_ = treeVersion_;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  bool was = activeInHierarchy();
  activeSelf_ = active;
  NoteTreeChangeHere();
  bool now = activeInHierarchy();
  // Under an inactive parent both are false: the flag changes, but nothing went live or stopped
  // being live.
  if (was == now || destroyed_) return;
  if (now)
    Lifecycle::Activate(*this);
  else
    Lifecycle::Deactivate(*this);
}

Scene* GameObject::scene() const {
  const GameObject* g = this;
  while (g->parent_) g = g->parent_;
  return g->scene_;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->gameObject_ = this;
  components_.push_back(std::move(component));
  NoteTreeChangeHere();
  if (activeInHierarchy() && !destroyed_) Lifecycle::AwakeAndEnable(*raw);
  return raw;
}

void GameObject::AttachChild(std::unique_ptr<GameObject> child, int index) {
  child->parent_ = this;
  child->scene_ = nullptr;
  NoteTreeChangeHere();
  // The note above climbs from the new parent, so the child is stamped apart. Its descendants keep
  // their stamps, as nothing below it changed.
  child->subtreeVersion_ = treeVersion_;
  if (index < 0 || index >= static_cast<int>(children_.size()))
    children_.push_back(std::move(child));
  else
    children_.insert(children_.begin() + index, std::move(child));
}

std::unique_ptr<GameObject> GameObject::Detach() {
  NoteTreeChangeHere();  // before the link to the parent goes, so that the old ancestors see it
  std::unique_ptr<GameObject> self;
  if (parent_) {
    auto& siblings = parent_->children_;
    for (auto it = siblings.begin(); it != siblings.end(); ++it)
      if (it->get() == this) {
        // Ownership moves out before the erase, which would otherwise destroy this object in the
        // middle of its own method.
        self = std::move(*it);
        siblings.erase(it);
        break;
      }
    parent_ = nullptr;
  } else if (scene_) {
    self = scene_->RemoveRoot(this);
  }
  return self;
}

std::unique_ptr<Component> GameObject::DetachComponent(Component* component) {
  NoteTreeChangeHere();
  for (auto it = components_.begin(); it != components_.end(); ++it)
    if (it->get() == component) {
      auto out = std::move(*it);
      components_.erase(it);
      return out;
    }
  return nullptr;
}

GameObject* GameObject::Find(std::string_view name) {
  if (name.find('/') != std::string_view::npos) {
    std::string_view first = name.substr(0, name.find('/'));
    std::string_view rest = name.substr(name.find('/') + 1);
    // "A/B/C" splits into "A" and "B/C". A leading slash leaves the first part empty, so "/A/B" is
    // searched again as "A/B".
    if (first.empty()) return Find(rest);
    for (GameObject* root : object_detail::AllRoots()) {
      if (root->name_ != first || !root->activeInHierarchy()) continue;
      if (Transform* t = root->transform().Find(rest); t && t->gameObject().activeInHierarchy())
        return &t->gameObject();
    }
    return nullptr;
  }
  GameObject* found = nullptr;
  for (GameObject* root : object_detail::AllRoots()) {
    root->VisitTree([&](GameObject& g) {
      // VisitTree cannot be stopped as a whole, so once there is a match each later visit returns
      // false at once. Testing activeSelf_ is enough, because the walk never goes below an
      // inactive object.
      if (found || !g.activeSelf_) return false;
      if (g.name_ == name) found = &g;
      return !found;
    });
    if (found) break;
  }
  return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  auto all = FindGameObjectsWithTag(tag);
  return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  for (GameObject* root : object_detail::AllRoots()) {
    root->VisitTree([&](GameObject& g) {
      if (!g.activeSelf_) return false;
      if (g.tag_ == tag) out.push_back(&g);
      return true;
    });
  }
  return out;
}
