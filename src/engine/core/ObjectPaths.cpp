/*
 * Turns text paths into live objects and objects back into paths. Resolve splits off a ":Type"
 * suffix, finds the starting object by id or root name, walks down the remaining names and last
 * picks the component on the object reached; an "@Type" path returns its component directly.
 * Searches start from the roots the engine lists, and a failed Resolve returns null with the
 * reason in error.
 */
#include "engine/core/ObjectPaths.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace {
// Splits "Rider[2]" into the name "Rider" and index 2; a name without a bracket gets index 0 and
// counts as valid. stoi throws on text that is no number or too large, which gives false, as a
// negative index does.
bool ParseIndex(std::string& name, int& index) {
  index = 0;
  auto open = name.find('[');
  if (open == std::string::npos) return true;
  if (name.back() != ']') return false;
  try {
    index = std::stoi(name.substr(open + 1, name.size() - open - 2));
  } catch (...) {
    return false;
  }
  name = name.substr(0, open);
  return index >= 0;
}

bool IsOfType(const Component& c, const std::string& typeName) {
  const TypeInfo* info = c.typeInfo();
  return info && info->name == typeName;
}
}  // namespace

GameObject* ObjectPaths::FindById(const std::string& id) {
  GameObject* found = nullptr;
  for (GameObject* root : Engine::Get().AllRoots()) {
    root->VisitTree([&](GameObject& g) {
      // Returning false only keeps the walk out of this object's children, so objects visited
      // after a hit are turned away here.
      if (found) return false;
      if (g.sceneId == id) found = &g;
      return !found;
    });
    if (found) break;
  }
  return found;
}

std::vector<Component*> ObjectPaths::ActiveComponents() {
  std::vector<Component*> out;
  for (GameObject* root : Engine::Get().AllRoots())
    root->VisitTree([&](GameObject& g) {
      if (!g.activeInHierarchy()) return false;
      for (auto& c : g.components())
        if (!c->destroyed()) out.push_back(c.get());
      return true;
    });
  return out;
}

Component* ObjectPaths::FindComponent(GameObject& object, const std::string& typeName, int index) {
  // The index counts down only on matches, as && skips it otherwise: with index 1 the first match
  // lowers it to 0 and the second is returned.
  for (auto& c : object.components())
    if (!c->destroyed() && IsOfType(*c, typeName) && index-- == 0) return c.get();
  return nullptr;
}

Object* ObjectPaths::Resolve(const std::string& path, std::string& error) {
  if (path.empty()) {
    error = "empty path";
    return nullptr;
  }
  std::string head = path;
  std::string typeName;
  // A ":Type" suffix names a component; "@Type" paths carry their type up front.
  if (path[0] != '@') {
    // "/Root/Child:Rider[1]" becomes head "/Root/Child" and typeName "Rider[1]".
    if (auto colon = head.find(':'); colon != std::string::npos) {
      typeName = head.substr(colon + 1);
      head = head.substr(0, colon);
    }
  }
  GameObject* obj = nullptr;
  std::string sub;
  // For a path like ":Rider" head is empty here; head[0] is then the terminating null, and the
  // last branch reports the path.
  if (head[0] == '#') {
    std::string id = head.substr(1);
    if (auto slash = id.find('/'); slash != std::string::npos) {
      sub = id.substr(slash + 1);
      id = id.substr(0, slash);
    }
    obj = FindById(id);
    if (!obj) {
      error = "no object with id \"" + id + "\"";
      return nullptr;
    }
  } else if (head[0] == '/') {
    std::string rest = head.substr(1);
    std::string rootName = rest.substr(0, rest.find('/'));
    sub = rest.find('/') == std::string::npos ? "" : rest.substr(rest.find('/') + 1);
    for (GameObject* root : Engine::Get().AllRoots())
      if (root->name() == rootName) {
        // Roots may share a name, so one without the wanted descendant is passed over for the
        // next.
        if (sub.empty() || root->transform().Find(sub)) {
          obj = root;
          break;
        }
      }
    if (!obj) {
      error = "no object at \"" + head + "\"";
      return nullptr;
    }
  } else if (head[0] == '@') {
    std::string spec = head.substr(1);
    if (auto colon = spec.find(':'); colon != std::string::npos) {
      error = "an \"@Type\" path names its component already: \"" + path + "\"";
      return nullptr;
    }
    int index = 0;
    if (!ParseIndex(spec, index)) {
      error = "bad index in \"" + path + "\"";
      return nullptr;
    }
    for (Component* c : ActiveComponents())
      if (IsOfType(*c, spec) && index-- == 0) return c;
    error = "no active " + spec + (path.find('[') != std::string::npos ? " at that index" : "");
    return nullptr;
  } else {
    error = "a path starts with \"#\", \"/\" or \"@\": \"" + path + "\"";
    return nullptr;
  }
  if (!sub.empty()) {
    Transform* t = obj->transform().Find(sub);
    if (!t) {
      error = "\"" + obj->name() + "\" has no descendant \"" + sub + "\"";
      return nullptr;
    }
    obj = &t->gameObject();
  }
  if (typeName.empty()) return obj;
  int index = 0;
  if (!ParseIndex(typeName, index)) {
    error = "bad index in \"" + path + "\"";
    return nullptr;
  }
  if (Component* c = FindComponent(*obj, typeName, index)) return c;
  error = "\"" + obj->name() + "\" has no " + typeName;
  return nullptr;
}

std::string ObjectPaths::PathOf(const Object* object) {
  if (!object) return {};
  if (auto* c = dynamic_cast<const Component*>(object)) {
    const TypeInfo* info = c->typeInfo();
    return PathOf(&c->gameObject()) + ":" + (info ? info->name : std::string("?"));
  }
  auto* go = dynamic_cast<const GameObject*>(object);
  if (!go) return object->name();
  // The id is used only if looking it up leads back to this very object; otherwise, as when an
  // earlier object has the same id, the path is built from the names up to the root.
  if (!go->sceneId.empty() && FindById(go->sceneId) == go) return "#" + go->sceneId;
  std::string path;
  for (const GameObject* g = go; g; g = g->parent()) path = "/" + g->name() + path;
  return path;
}
