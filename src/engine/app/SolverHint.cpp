/*
 * Makes solver hints part of a scene's data by registering the component and its trigger names and
 * listing the fields to reflect; the hint itself only holds data.
 */
#include "engine/app/SolverHint.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/TypeRegistry.h"

HOLESHOT_COMPONENT(SolverHint);
// These numbers must follow the order of the enum's declaration.
HOLESHOT_ENUM(SolverHintTrigger, {{"Release", 0}, {"Ready", 1}, {"Condition", 2}});

void SolverHint::Input::Reflect(Reflector& r) {
  r.Field("frame", frame);
  r.Field("pointer", pointer);
  r.Field("target", target);
  r.Field("world", world);
  r.Field("key", key);
  r.Field("down", down);
}

// Takes the largest frame, not the final entry's, so inputs may stand in any order: frames 0, 12
// and 5 give 12.
int SolverHint::span() const {
  int last = 0;
  for (const Input& i : inputs) last = std::max(last, i.frame);
  return last;
}

void SolverHint::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("label", label);
  r.Field("trigger", trigger);
  r.Field("delays", delays);
  r.Field("path", path);
  r.Field("equals", equals);
  r.Field("inputs", inputs);
}

void SolverHint::Describe(ClassBuilder& t) {
  t.Summary("A hint to the shot solver: input to add to a shot, or to give whenever a value reads as given.");
}
