#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/core/ObjectPaths.h"
#include "engine/core/Reflector.h"

class Object;

/// Reads and writes values by the scenario runner's paths: OBJECT[:Type][.field...] with [i] indexes,
/// or Type::static[.field...].
class PathEvaluator final {
 public:
  /// The value at the path, or an error.
  bool Get(const std::string& path, nlohmann::json& value, std::string& error);
  bool Set(const std::string& path, const nlohmann::json& value, std::string& error);
  /// The object or component at an object path (no fields).
  Object* ResolveObject(const std::string& path, std::string& error);
  ObjectPaths& paths() { return paths_; }

  /// Where a value lives in memory.
  struct Place {
    const TypeDesc* type = nullptr;
    const void* ptr = nullptr;
  };
  /// The place of the value at the path, when it stays that value's place for as long as the
  /// object tree is unchanged: the path starts at an object found by type or scene id, or at a
  /// static, and goes on through fields kept in the objects alone. False when the path does not
  /// locate, or reaches its value through a name, a property, a reference or a list index, any of
  /// which may lead elsewhere with the tree unchanged.
  bool FixedPlace(const std::string& path, Place& place);

 private:
  struct Location {
    const TypeDesc* type = nullptr;
    void* ptr = nullptr;
    Object* object = nullptr;  // when the path ends on an object rather than a value
    FieldRange range;          // of the field the path ends on
    bool fixed = true;         // see FixedPlace
    std::vector<std::shared_ptr<void>> holders;
    std::vector<std::function<void()>> commits;
  };
  bool Locate(const std::string& path, Location& loc, std::string& error);
  bool Step(Location& loc, const std::string& segment, std::string& error);
  bool EnterField(Location& loc, const FieldAccess& field);
  static std::vector<FieldAccess> ObjectFields(Object& object);

  ObjectPaths paths_;
};
