#include "engine/core/TypeInfo.h"

namespace {
const MethodInfo* FindIn(const std::vector<MethodInfo>& list, std::string_view n, int arity) {
  const MethodInfo* byName = nullptr;
  for (auto& m : list) {
    if (m.name != n) continue;
    if (arity < 0 || static_cast<int>(m.argTypes.size()) == arity) return &m;
    if (!byName) byName = &m;
  }
  return arity < 0 ? byName : nullptr;
}
}  // namespace

const MethodInfo* TypeInfo::FindMethod(std::string_view n, int arity) const { return FindIn(methods, n, arity); }
const MethodInfo* TypeInfo::FindStaticMethod(std::string_view n, int arity) const {
  return FindIn(staticMethods, n, arity);
}
const StaticInfo* TypeInfo::FindStatic(std::string_view n) const {
  for (auto& s : statics)
    if (s.name == n) return &s;
  return nullptr;
}
