#include "engine/core/Object.h"

#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/ValueCodec.h"

Object::Object() : id_(ObjectTable::Register(this)) {}
Object::~Object() { ObjectTable::Unregister(id_); }

namespace {
using CloneMap = std::unordered_map<const Object*, Object*>;
struct ComponentPair {
  const Component* source;
  Component* copy;
};

std::unique_ptr<GameObject> CloneTree(const GameObject& src, CloneMap& map, std::vector<ComponentPair>& pairs) {
  auto dst = std::make_unique<GameObject>(src.name());
  dst->SetTag(src.tag());
  dst->layer = src.layer;
  dst->SetActive(src.activeSelf());  // not attached: no notifications yet
  map[&src] = dst.get();
  map[&src.transform()] = &dst->transform();
  dst->transform().localPosition = src.transform().localPosition;
  dst->transform().localEulerAngles = src.transform().localEulerAngles;
  dst->transform().localScale = src.transform().localScale;
  for (auto& c : src.components()) {
    if (c.get() == &src.transform() || c->destroyed()) continue;
    const TypeInfo* info = c->typeInfo();
    if (!info || !info->isComponent()) {
      Log::Warning("Instantiate: " + src.name() + " has an unregistered component, left out of the copy");
      continue;
    }
    Component* copy = dst->AddComponent(info->create());
    map[c.get()] = copy;
    pairs.push_back({c.get(), copy});
  }
  for (auto& child : src.children()) {
    if (child->destroyed()) continue;
    dst->AttachChild(CloneTree(*child, map, pairs));
  }
  return dst;
}

void CopyFields(const std::vector<ComponentPair>& pairs, const CloneMap& map) {
  auto remap = [&map](const Object* o) -> const Object* {
    auto it = map.find(o);
    return it == map.end() ? o : it->second;
  };
  // One pair of lists for every component of the copy: each list keeps its room for the next.
  FieldCollector from;
  FieldCollector to;
  for (auto& p : pairs) {
    from.fields.clear();
    to.fields.clear();
    const_cast<Component*>(p.source)->Reflect(from);
    p.copy->Reflect(to);
    for (std::size_t i = 0; i < from.fields.size() && i < to.fields.size(); ++i)
      if (from.fields[i].designer()) ValueCodec::CopyField(to.fields[i], from.fields[i], remap);
  }
}

GameObject* InstantiateImpl(const GameObject& original, Transform* parent, const Vec3* position,
                            const float* rotation) {
  CloneMap map;
  std::vector<ComponentPair> pairs;
  std::unique_ptr<GameObject> copy = CloneTree(original, map, pairs);
  CopyFields(pairs, map);
  GameObject* raw = copy.get();
  if (parent) {
    parent->gameObject().AttachChild(std::move(copy));
  } else {
    Scene* scene = original.scene();
    if (!scene || scene->persistent) scene = Engine::Get().activeScene();
    scene->AddRoot(std::move(copy));
    if (!position) {
      raw->transform().SetPosition(original.transform().position());
      raw->transform().SetRotation(original.transform().rotation());
    }
  }
  if (position) raw->transform().SetPosition(*position);
  if (rotation) raw->transform().SetRotation(*rotation);
  if (raw->activeInHierarchy()) Lifecycle::Activate(*raw);
  return raw;
}
}  // namespace

GameObject* Object::Instantiate(const GameObject& original, Transform* parent) {
  return InstantiateImpl(original, parent, nullptr, nullptr);
}

GameObject* Object::Instantiate(const GameObject& original, Vec3 position, float rotation, Transform* parent) {
  return InstantiateImpl(original, parent, &position, &rotation);
}

void Object::Destroy(Object* object, float delay) {
  if (Engine* e = Engine::Current()) e->RequestDestroy(object, delay);
}

void Object::DontDestroyOnLoad(Object* object) {
  GameObject* go = dynamic_cast<GameObject*>(object);
  if (!go)
    if (auto* c = dynamic_cast<Component*>(object)) go = &c->gameObject();
  if (!go) return;
  while (go->parent()) go = go->parent();
  Engine& engine = Engine::Get();
  if (go->scene() == &engine.persistentScene()) return;
  std::unique_ptr<GameObject> owned = go->Detach();
  if (owned) engine.persistentScene().AddRoot(std::move(owned));
}
