/*
 * Stores the notes of all probes in one shared list and registers the methods that bindings can
 * call by name.
 */
#include "engine/ui/UiProbe.h"

#include <cstdio>

#include "engine/core/TypeRegistry.h"

HOLESHOT_COMPONENT(UiProbe);

std::vector<std::string>& UiProbe::Notes() {
  static std::vector<std::string> notes;
  return notes;
}

void UiProbe::Level(float value) {
  char buf[32];
  // %g drops trailing zeros: 3 becomes "level 3" and 0.75 becomes "level 0.75".
  std::snprintf(buf, sizeof buf, "level %g", value);
  Notes().push_back(buf);
}

void UiProbe::Named(GameObject* object) { Notes().push_back(object ? object->name() : "none"); }

void UiProbe::Describe(ClassBuilder& t) {
  t.Method("Count", &UiProbe::Count);
  t.Method("Note", &UiProbe::Note);
  t.Method("Flag", &UiProbe::Flag);
  t.Method("Level", &UiProbe::Level);
  t.Method("Pair", &UiProbe::Pair);
  t.Method("Named", &UiProbe::Named);
}
