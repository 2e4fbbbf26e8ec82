/*
 * Registers the test components and TestMood with the engine's type registry, and lists Linker's
 * fields, methods and statics by name for the reflection tests.
 */
#include "support/TestComponents.h"

#include "engine/core/TypeRegistry.h"

// The numbers repeat the enumerators' values in the header, so a new mood has to be added in both
// places.
HOLESHOT_ENUM(TestMood, {{"Calm", 0}, {"Angry", 1}, {"Sleepy", 2}});
HOLESHOT_COMPONENT(Linker);
HOLESHOT_COMPONENT(Keeper);
HOLESHOT_COMPONENT(Chooser);

void Linker::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("count", count);
  r.Field("speed", speed);
  r.Field("flag", flag);
  r.Field("label", label);
  r.Field("tint", tint);
  r.Field("mood", mood);
  r.Field("curve", curve);
  r.Field("target", target);
  r.Field("peer", peer);
  r.Field("marks", marks);
  r.Field("path", path);
  r.State("hits", hits);
}

void Linker::Describe(ClassBuilder& t) {
  t.Method("Add", &Linker::Add)
      .Method("Hit", &Linker::Hit)
      .Method("Describe2", &Linker::Describe2)
      .StaticMethod("Twice", &Linker::Twice)
      .Static("created", &Linker::created)
      .Static("globalSpeed", &Linker::globalSpeed);
}
