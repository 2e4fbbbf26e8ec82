/*
 * Owns the root objects of a scene and keeps their scene and parent links in step with that
 * ownership. Adding, removing and destroying roots also report a tree change.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

Scene::Scene(std::string n) : name(std::move(n)) {}

Scene::~Scene() {
  GameObject::NoteTreeChange();
  while (!roots_.empty()) roots_.pop_back();
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  out.reserve(roots_.size());
  for (auto& r : roots_) out.push_back(r.get());
  return out;
}

GameObject* Scene::AddRoot(std::unique_ptr<GameObject> object) {
  GameObject* raw = object.get();
  raw->parent_ = nullptr;
  raw->scene_ = this;
  roots_.push_back(std::move(object));
  // Reported after the links and the list are updated.
  raw->NoteTreeChangeHere();
  return raw;
}

std::unique_ptr<GameObject> Scene::RemoveRoot(GameObject* object) {
  for (auto it = roots_.begin(); it != roots_.end(); ++it)
    if (it->get() == object) {
      auto out = std::move(*it);
      roots_.erase(it);
      out->scene_ = nullptr;
      out->NoteTreeChangeHere();
      return out;
    }
  // Null when the object is no root of this scene.
  return nullptr;
}
