/*
 * Puts the frame loop's clocks back to their start values and exposes them by name through the
 * type registry. The registration runs during static initialisation, apart from Reset.
 */
#include "engine/core/Time.h"

void Time::Reset() {
  timeScale = 1.f;
  deltaTime = unscaledDeltaTime = time = unscaledTime = fixedTime = realtimeSinceStartup = 0.f;
  fixedDeltaTime = 0.02f;
  maximumDeltaTime = 1.f / 3.f;
  frameCount = 0;
  inFixedTimeStep = false;
  // The doubles go back to zero with the float clocks, or the two sets would disagree.
  timeExact = fixedTimeExact = realtimeExact = 0.0;
}

#include "engine/core/TypeRegistry.h"

// The empty setters drop a written value, which makes those clocks read-only by name; timeScale
// and fixedDeltaTime are bound directly, each with a range.
static const bool time_registered = TypeRegistry::Instance().AddClass("Time", [](ClassBuilder& t) {
  t.Static("timeScale", &Time::timeScale, FieldRange{0, Time::kMaxTimeScale})
      .StaticProperty<float>(
          "time", [] { return Time::time; }, [](float) {})
      .StaticProperty<float>(
          "unscaledTime", [] { return Time::unscaledTime; }, [](float) {})
      .StaticProperty<float>(
          "deltaTime", [] { return Time::deltaTime; }, [](float) {})
      .StaticProperty<float>(
          "unscaledDeltaTime", [] { return Time::unscaledDeltaTime; }, [](float) {})
      .StaticProperty<float>(
          "fixedTime", [] { return Time::fixedTime; }, [](float) {})
      .StaticProperty<float>(
          "realtimeSinceStartup", [] { return Time::realtimeSinceStartup; }, [](float) {})
      .StaticProperty<int>(
          "frameCount", [] { return Time::frameCount; }, [](int) {})
      .Static("fixedDeltaTime", &Time::fixedDeltaTime, FieldRange{0.0001, 1})
      .Summary("The clocks of the frame loop.");
});
