/*
 * Keeps one entry per registered name and finds it again by name or C++ type. Add creates or
 * reuses the entry, then a ClassBuilder fills it in. The registry is built on first use, so
 * registrations from static initialisers can rely on it.
 */
#include "engine/core/TypeRegistry.h"

#include <algorithm>

#include "engine/core/Component.h"

TypeRegistry& TypeRegistry::Instance() {
  static TypeRegistry registry;
  return registry;
}

TypeInfo& TypeRegistry::Add(std::string name, std::type_index type) {
  auto it = byName_.find(name);
  TypeInfo* info;
  if (it != byName_.end()) {
    info = it->second;
  } else {
    // A deque leaves its elements in place when it grows at the end, so the pointers held in both
    // maps stay valid.
    info = &types_.emplace_back();
    info->name = name;
    byName_[name] = info;
  }
  if (type != typeid(void)) {
    info->type = type;
    byType_[type] = info;
  }
  return *info;
}

bool TypeRegistry::AddClass(std::string name, const std::function<void(ClassBuilder&)>& describe) {
  TypeInfo& info = Add(std::move(name), typeid(void));
  ClassBuilder builder(info);
  describe(builder);
  return true;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::FindByTypeId(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
  std::vector<const TypeInfo*> out;
  for (auto& t : types_) out.push_back(&t);
  std::sort(out.begin(), out.end(), [](const TypeInfo* a, const TypeInfo* b) { return a->name < b->name; });
  return out;
}
