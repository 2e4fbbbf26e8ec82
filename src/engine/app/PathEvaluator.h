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

 private:
  struct Location {
    const TypeDesc* type = nullptr;
    void* ptr = nullptr;
    Object* object = nullptr;  // when the path ends on an object rather than a value
    std::vector<std::shared_ptr<void>> holders;
    std::vector<std::function<void()>> commits;
  };
  bool Locate(const std::string& path, Location& loc, std::string& error);
  bool Step(Location& loc, const std::string& segment, std::string& error);
  bool EnterField(Location& loc, const FieldAccess& field);
  static std::vector<FieldAccess> ObjectFields(Object& object);

  ObjectPaths paths_;
};
