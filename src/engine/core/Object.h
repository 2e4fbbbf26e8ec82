#pragma once
#include <string>
#include <vector>

#include "engine/core/ObjectTable.h"
#include "engine/core/Vec3.h"

class GameObject;
class Transform;

/// The base of game objects and components: an identity that weak handles refer to,
/// and the engine's object operations.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectTable::Id instanceId() const { return id_; }
  virtual std::string name() const = 0;

  /// Deep copy of an object with its children and components; references inside the copied
  /// tree point into the copy. The copy is placed in the parent's scene, or the active scene.
  static GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
  static GameObject* Instantiate(const GameObject& original, Vec3 position, float rotation,
                                 Transform* parent = nullptr);
  /// Copies the component's object and returns the copy's matching component.
  template <class T>
  static T* Instantiate(const T& component, Transform* parent = nullptr);
  template <class T>
  static T* Instantiate(const T& component, Vec3 position, float rotation, Transform* parent = nullptr);

  /// Destroys an object or component at the end of the frame, after delay seconds of scaled time.
  static void Destroy(Object* object, float delay = 0.f);
  /// Moves a root object (the object's root, for a child) to the persistent scene.
  static void DontDestroyOnLoad(Object* object);

  /// Components of a type on active objects (all objects with includeInactive), in scene order.
  template <class T>
  static std::vector<T*> FindObjectsOfType(bool includeInactive = false);
  template <class T>
  static T* FindObjectOfType(bool includeInactive = false);

 private:
  ObjectTable::Id id_;
};
