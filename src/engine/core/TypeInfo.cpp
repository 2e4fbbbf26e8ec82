/*
 * Finds registered methods and static values by name, and runs a bound method on JSON arguments. A
 * call enters through invoke, which checks the argument count before anything runs. The bound
 * function then decodes its arguments through MethodArgs and writes its answer through
 * MethodResult, straight into the JSON that invoke returns.
 */
#include "engine/core/TypeInfo.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Object.h"
#include "engine/core/ValueCodec.h"

namespace {
// Overloads share a name, so the argument count picks among them: with entries taking 1 and 2
// arguments, arity 2 gives the second, 3 gives null and -1 the first listed. The pointer leads
// into the vector, so adding a method may invalidate it.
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

std::size_t MethodArgs::size() const { return values_.size(); }

void MethodArgs::Decode(std::size_t index, const TypeDesc& type, void* value) const {
  std::vector<ValueError> errors;
  if (!ValueCodec::FromJson(type, value, values_.at(index), refs_, "/args/" + std::to_string(index), errors))
    throw std::invalid_argument(errors.front().pointer + ": " + errors.front().message);
}

void MethodResult::Set(const TypeDesc& type, const void* value) { out_ = ValueCodec::ToJson(type, value, refs_); }

void MethodResult::SetObject(const Object* object) {
  if (!object)
    out_ = nullptr;
  else
    out_ = refs_ ? refs_->PathOf(object) : object->name();
}

nlohmann::json MethodInfo::invoke(Object* self, const std::vector<nlohmann::json>& args, RefResolver* refs) const {
  if (args.size() != argTypes.size())
    throw std::invalid_argument("expected " + std::to_string(argTypes.size()) + " arguments, got " +
                                std::to_string(args.size()));
  nlohmann::json out;
  MethodResult result(out, refs);
  call(self, MethodArgs(args, refs), result);
  return out;
}
