#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/RefOneOf.h"
#include "engine/core/Reflector.h"

/// A designer record nested in a component, for reflection tests.
struct TestWaypoint {
  Vec2 point;
  float wait = 0.f;
  void Reflect(Reflector& r) {
    r.Field("point", point);
    r.Field("wait", wait);
  }
};

enum class TestMood { Calm = 0, Angry = 1, Sleepy = 2 };

/// A component with every kind of field, references and operations.
class Linker final : public Component {
 public:
  int count = 1;
  float speed = 2.5f;
  bool flag = false;
  std::string label = "none";
  Color tint;
  TestMood mood = TestMood::Calm;
  Curve curve;
  Ref<GameObject> target;
  Ref<Linker> peer;
  std::vector<Ref<GameObject>> marks;
  std::vector<TestWaypoint> path;
  int hits = 0;  // run-time state

  static inline int created = 0;
  static inline float globalSpeed = 1.f;

  int Add(int a, int b) { return a + b; }
  void Hit(int n) { hits += n; }
  std::string Describe2(std::string prefix, float f, bool b, GameObject* obj) {
    return prefix + ":" + std::to_string(static_cast<int>(f)) + ":" + (b ? "yes" : "no") + ":" +
           (obj ? obj->name() : std::string("null"));
  }
  static int Twice(int v) { return v * 2; }

  void Awake() override { ++created; }
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);
};

/// Moves its object to the persistent scene as soon as it wakes, as a sound list or a menu does.
class Keeper final : public Component {
 public:
  void Awake() override { DontDestroyOnLoad(&gameObject()); }
};

/// A reference that may hold a Linker or a Keeper, alone and in a list.
class Chooser final : public Component {
 public:
  RefOneOf<Component, Linker, Keeper> owner;
  std::vector<RefOneOf<Component, Linker, Keeper>> owners;
  void Reflect(Reflector& r) override {
    Component::Reflect(r);
    r.Field("owner", owner);
    r.Field("owners", owners);
  }
};
