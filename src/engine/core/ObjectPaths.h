#pragma once
#include <string>
#include <vector>

#include "engine/core/ValueCodec.h"

class Object;
class GameObject;
class Component;

/// Run-time paths to objects: "#id" (the scene file's id), "/Root/Child" (names), "@Type" and
/// "@Type[i]" (the first / i-th active component of a type in scene order), each optionally followed by
/// "/Child/Sub" and ":Type".
class ObjectPaths final : public RefResolver {
 public:
  Object* Resolve(const std::string& path, std::string& error) override;
  std::string PathOf(const Object* object) override;

  static GameObject* FindById(const std::string& id);
  /// Components of objects active in the hierarchy, enabled or not, in scene order.
  static std::vector<Component*> ActiveComponents();
  /// The first component of the object whose registered type, or a registered base, has the name.
  static Component* FindComponent(GameObject& object, const std::string& typeName, int index = 0);
};
