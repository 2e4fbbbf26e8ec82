/*
 * Holds the enumeration registry and its lookups between names and numbers, plus the type-name and
 * JSON descriptions kept out of the header.
 */
#include "engine/core/TypeDesc.h"

#include <cxxabi.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <unordered_map>

const std::string* EnumInfo::NameOf(int value) const {
  // When two names share a number, the first listed is returned.
  for (auto& [n, v] : values)
    if (v == value) return &n;
  return nullptr;
}

std::optional<int> EnumInfo::ValueOf(std::string_view n) const {
  for (auto& [name, v] : values)
    if (name == n) return v;
  return std::nullopt;
}

namespace {
std::unordered_map<std::type_index, EnumInfo>& Enums() {
  // Created on first use, because enumerations register from static initialisers in other sources,
  // whose order is not fixed.
  static std::unordered_map<std::type_index, EnumInfo> enums;
  return enums;
}
}  // namespace

const EnumInfo* EnumRegistry::Find(std::type_index type) {
  auto it = Enums().find(type);
  return it == Enums().end() ? nullptr : &it->second;
}

bool EnumRegistry::Add(std::type_index type, EnumInfo info) {
  Enums()[type] = std::move(info);
  return true;
}

std::string typedesc_detail::Demangle(const char* name) {
  int status = 0;
  char* out = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  // Falls back to the raw name when demangling fails.
  std::string text = (status == 0 && out) ? out : name;
  // __cxa_demangle allocates its result with malloc, so it is released with free once copied; free
  // accepts null.
  std::free(out);
  return text;
}

TypeDesc TypeTraits<nlohmann::json>::Describe() {
  return typedesc_detail::Basic<nlohmann::json>(ValueKind::Json, "value");
}
