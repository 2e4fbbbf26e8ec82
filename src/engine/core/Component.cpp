/*
 * Connects a component to its game object, the life cycle and the routine scheduler, and numbers
 * component classes so that the frame loop can look up their hooks in a table. Routines are filed
 * under the component's instance id, which is how the destructor stops them.
 */
#include "engine/core/Component.h"

#include <typeindex>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/TypeRegistry.h"

Component::~Component() { RoutineScheduler::Instance().StopAllOf(instanceId()); }

Transform& Component::transform() const { return gameObject_->transform(); }
// Works without an owner, unlike the accessors around it; StartRoutine needs that for its warning.
std::string Component::name() const { return gameObject_ ? gameObject_->name() : std::string(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view t) const { return gameObject_->CompareTag(t); }

int Component::ClassIndexOf(const std::type_info& type) {
  static std::unordered_map<std::type_index, int> indices;
  // The size is read before the insertion, so classes get 0, 1, 2 and so on; a known class keeps
  // its number.
  return indices.try_emplace(type, static_cast<int>(indices.size())).first->second;
}

namespace {
// A plain pointer, set when the first class is noted (at registration, before any component
// exists), needs no guard on each read.
std::vector<unsigned char>* g_frameHooksTable = nullptr;

std::vector<unsigned char>& FrameHooksByClass() {
  static std::vector<unsigned char> hooks;  // per class index: 0 not noted, else the hooks + 8
  g_frameHooksTable = &hooks;
  return hooks;
}
}  // namespace

// Call this before frameHooks is first read on a component of the class, because each component
// keeps the answer it got.
void Component::NoteFrameHooks(const std::type_info& type, unsigned hooks) {
  auto i = static_cast<std::size_t>(ClassIndexOf(type));
  auto& table = FrameHooksByClass();
  if (i >= table.size()) table.resize(i + 1, 0);
  // The extra bit tells a class without hooks (8) from one never noted (0); FrameHooksOfClass
  // masks it off again.
  table[i] = static_cast<unsigned char>(hooks | 8u);
}

unsigned Component::FrameHooksOfClass(int classIndex) {
  auto i = static_cast<std::size_t>(classIndex);
  const std::vector<unsigned char>* table = g_frameHooksTable;
  return table && i < table->size() && (*table)[i] != 0 ? (*table)[i] & kAllFrameHooks : kAllFrameHooks;
}

void Component::SetEnabled(bool enabled) {
  // Setting the same state again must not repeat OnEnable or OnDisable.
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (gameObject_)
    gameObject_->NoteTreeChangeHere();
  else
    GameObject::NoteTreeChange();
  // The new flag is kept even when the hooks cannot run now.
  if (!gameObject_ || !gameObject_->activeInHierarchy() || destroyed_) return;
  if (enabled)
    Lifecycle::AwakeAndEnable(*this);
  else
    Lifecycle::Disable(*this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!gameObject_ || !gameObject_->activeInHierarchy() || destroyed_) {
    Log::Warning("a routine of " + name() + " could not start: its object is inactive");
    return {};
  }
  return RoutineScheduler::Instance().Start(instanceId(), std::move(routine));
}

// Empties the caller's handle as well, so a second stop with it does nothing.
void Component::StopRoutine(RoutineHandle& handle) {
  if (handle) RoutineScheduler::Instance().Stop(handle.id());
  handle = RoutineHandle();
}

void Component::StopAllRoutines() { RoutineScheduler::Instance().StopAllOf(instanceId()); }

void Component::Reflect(Reflector& r) {
  // Writing goes through SetEnabled, so a reflected change has the same effects as one made in
  // code.
  r.Property<bool>(
      "enabled", [this] { return enabled_; }, [this](bool v) { SetEnabled(v); }, FieldFlags::Designer);
}

const TypeInfo* Component::typeInfo() const { return TypeRegistry::Instance().FindByTypeId(typeid(*this)); }
