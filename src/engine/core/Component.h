#pragma once
#include <concepts>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

class GameObject;
class Transform;
class Reflector;
class TypeInfo;
class ClassBuilder;
class Collision2D;
class Collider2D;

/// A behaviour attached to a game object. The engine calls the life-cycle hooks in the frame order:
/// Awake when the object is first active, OnEnable/OnDisable with activation, Start once before the
/// first Update, then FixedUpdate before each physics step, Update and LateUpdate every frame.
class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  std::string name() const override;
  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;

  bool enabled() const { return enabled_; }
  /// Enabling or disabling calls OnEnable or OnDisable when the object is active.
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  /// Runs the routine at once up to its first wait; it ends with the object's deactivation.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle& handle);
  void StopAllRoutines();

  /// Describes the fields of this component to scene loading, copying and the scenario runner.
  virtual void Reflect(Reflector& r);
  /// The registered type of this component, or null for an unregistered one.
  const TypeInfo* typeInfo() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDestroy() {}
  virtual void OnCollisionEnter2D(Collision2D&) {}
  virtual void OnCollisionExit2D(Collision2D&) {}
  virtual void OnTriggerEnter2D(Collider2D&) {}
  virtual void OnTriggerExit2D(Collider2D&) {}
  virtual void OnMouseDown() {}
  virtual void OnMouseUp() {}
  virtual void OnApplicationPause(bool) {}
  virtual void OnApplicationQuit() {}

  /// A small number for the component's own class, handed out on first use: type tests look it up
  /// in a table instead of comparing type names, and they run for every object of every UI layout.
  int classIndex() const {
    if (classIndex_ < 0) classIndex_ = ClassIndexOf(typeid(*this));
    return classIndex_;
  }
  static int ClassIndexOf(const std::type_info& type);

  /// Which of the per-frame hooks a class of component overrides. The frame loop calls only
  /// those: most components (texts, images, colliders) have none, and calling the empty ones of
  /// every component of a level costs more than the game's own frame.
  enum FrameHook : unsigned { kUpdate = 1, kLateUpdate = 2, kFixedUpdate = 4, kAllFrameHooks = 7 };
  template <class T>
  static constexpr unsigned FrameHooksOf() {
    // A hook that cannot be named from here (declared private) counts as overridden.
    unsigned hooks = 0;
    if constexpr (!requires { requires std::same_as<decltype(&T::Update), void (Component::*)()>; }) hooks |= kUpdate;
    if constexpr (!requires { requires std::same_as<decltype(&T::LateUpdate), void (Component::*)()>; })
      hooks |= kLateUpdate;
    if constexpr (!requires { requires std::same_as<decltype(&T::FixedUpdate), void (Component::*)()>; })
      hooks |= kFixedUpdate;
    return hooks;
  }
  /// Notes the hooks of a class; a class never noted (not registered) is called for every hook.
  static void NoteFrameHooks(const std::type_info& type, unsigned hooks);
  /// Read for every live component whenever the tree changes; a component's class never changes,
  /// so the answer is looked up once.
  unsigned frameHooks() const {
    if (frameHooks_ > kAllFrameHooks) frameHooks_ = static_cast<unsigned char>(FrameHooksOfClass(classIndex()));
    return frameHooks_;
  }

  /// Life-cycle state, read by the engine.
  bool awoken() const { return awoken_; }
  bool started() const { return started_; }
  bool destroyed() const { return destroyed_; }

 private:
  friend class GameObject;
  friend class Engine;
  friend class Lifecycle;

  static unsigned FrameHooksOfClass(int classIndex);

  GameObject* gameObject_ = nullptr;
  mutable int classIndex_ = -1;
  mutable unsigned char frameHooks_ = 0xff;  // above kAllFrameHooks while not looked up
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableNotified_ = false;
  bool destroyed_ = false;
};

// The templates above need GameObject; every user of Component gets them.
#include "engine/core/GameObject.h"
