/*
 * Gives each object its table id and implements copying, destruction requests and the move to the
 * persistent scene. A copy is made in steps: CloneTree builds a detached tree and maps originals
 * to copies, CopyFields fills the components using that map, and InstantiateImpl attaches, places
 * and finally activates the result. The order matters: a reference can point anywhere in the tree,
 * so the map must be complete before fields are copied, and Awake must find them filled.
 */
#include "engine/core/Object.h"

#include <functional>
#include <unordered_map>
#include <vector>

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
using CloneMap = ValueCodec::CopyMap;
struct ComponentPair {
  const Component* source;
  Component* copy;
};

// Copies the tree recursively and creates its components, noting each pair for CopyFields.
// Destroyed children and components are left out, so they have no entry in the map.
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
    // The new object already has its own transform, whose values were copied above.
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

/// Visits a copy's fields in the order its original's were listed and copies each designer field
/// across as it goes, so the copy's fields are never listed themselves.
class FieldCopier final : public Reflector {
 public:
  FieldCopier(const std::vector<FieldAccess>& from, const CloneMap& copies) : from_(from), copies_(copies) {}
  void Visit(FieldAccess& to) override {
    if (next_ < from_.size() && from_[next_].designer()) ValueCodec::CopyField(to, from_[next_], copies_);
    // Counts the fields that are not copied too, to keep both lists in step; Reflect must
    // therefore list the same fields in the same order for original and copy.
    ++next_;
  }

 private:
  const std::vector<FieldAccess>& from_;
  const CloneMap& copies_;
  std::size_t next_ = 0;
};

void CopyFields(const std::vector<ComponentPair>& pairs, const CloneMap& map) {
  // One list for every component of the copy: it keeps its room for the next.
  FieldCollector from;
  from.fields.reserve(64);
  for (auto& p : pairs) {
    from.fields.clear();
    const_cast<Component*>(p.source)->Reflect(from);
    FieldCopier to(from.fields, map);
    p.copy->Reflect(to);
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
    // A copy of a persistent object goes to the active scene instead of becoming persistent
    // itself.
    if (!scene || scene->persistent) scene = Engine::Get().activeScene();
    scene->AddRoot(std::move(copy));
    if (!position) {
      // The copied local values were relative to the original's parent. Under a parent at x = 10
      // with no rotation or scaling, an original at local x = 2 gives a root copy at 12.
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
  // Without a current engine the request is dropped.
  if (Engine* e = Engine::Current()) e->RequestDestroy(object, delay);
}

void Object::DontDestroyOnLoad(Object* object) {
  GameObject* go = dynamic_cast<GameObject*>(object);
  if (!go)
    if (auto* c = dynamic_cast<Component*>(object)) go = &c->gameObject();
  // Null and objects of other kinds end here, since both casts give null for them.
  if (!go) return;
  while (go->parent()) go = go->parent();
  Engine& engine = Engine::Get();
  if (go->scene() == &engine.persistentScene()) return;
  // Ownership passes through this pointer from the old place to the persistent scene.
  std::unique_ptr<GameObject> owned = go->Detach();
  if (owned) engine.persistentScene().AddRoot(std::move(owned));
}
