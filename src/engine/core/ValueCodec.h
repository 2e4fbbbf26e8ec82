#pragma once
#include <functional>
#include <initializer_list>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/JsonPointer.h"
#include "engine/core/Reflector.h"
#include "engine/core/TypeDesc.h"

class Object;

/// Turns reference texts ("#id:Type", "/Root/Child", null) into objects and back.
class RefResolver {
 public:
  virtual ~RefResolver() = default;
  /// The object named by the path, or null with an error text.
  virtual Object* Resolve(const std::string& path, std::string& error) = 0;
  virtual std::string PathOf(const Object* object) = 0;
};

/// A decoding error: the JSON pointer of the offending value and what was wrong with it.
struct ValueError {
  std::string pointer;
  std::string message;
};

/// Reads and writes reflected values as JSON. Numbers are held to what their type can take: an
/// integer within 32 bits, a float within a float's range, every component of a vector within
/// ±WorldLimits::kMaxCoordinate, and a field's own range where it has one.
class ValueCodec final {
 public:
  static nlohmann::json ToJson(const TypeDesc& type, const void* value, RefResolver* refs);
  /// Decodes into value; on a mismatch adds errors and leaves that part of the value unchanged.
  static bool FromJson(const TypeDesc& type, void* value, const nlohmann::json& json, RefResolver* refs,
                       const JsonPointer& pointer, std::vector<ValueError>& errors);

  static nlohmann::json GetField(const FieldAccess& field, RefResolver* refs);
  static bool SetField(const FieldAccess& field, const nlohmann::json& json, RefResolver* refs,
                       const JsonPointer& pointer, std::vector<ValueError>& errors);

  /// Adds an error when a number, or a component of a vector, lies outside the range.
  static bool CheckRange(const TypeDesc& type, const void* value, const FieldRange& range, const JsonPointer& pointer,
                         std::vector<ValueError>& errors);

  /// Decodes a JSON object into the fields of a record or component; unknown keys are errors.
  static bool DecodeFields(const std::vector<FieldAccess>& fields, const nlohmann::json& object, RefResolver* refs,
                           const JsonPointer& pointer, std::vector<ValueError>& errors,
                           std::initializer_list<std::string_view> ignoredKeys = {});

  /// The objects of a copied tree by their originals; a reference to anything else is kept as it is.
  using CopyMap = std::unordered_map<const Object*, Object*>;

  /// Copies a value and then maps every reference inside it (the copy of a tree points into itself).
  static void CopyValue(const TypeDesc& type, void* dst, const void* src, const CopyMap& copies);
  static void RemapRefs(const TypeDesc& type, void* value, const CopyMap& copies);
  static void CopyField(const FieldAccess& dst, const FieldAccess& src, const CopyMap& copies);

  static std::string Describe(const nlohmann::json& json);
  /// "from 0 to 100", "at least 0".
  static std::string RangeText(const FieldRange& range);
  /// "/a/b" + key, escaped as JSON pointers require.
  static std::string Child(const std::string& pointer, const std::string& key);
  static std::string Child(const std::string& pointer, std::size_t index);
};
