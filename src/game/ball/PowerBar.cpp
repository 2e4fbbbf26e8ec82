/*
 * Eases a displayed value towards the level's ball-power fraction, one step per GetVal call, using
 * unscaled time so that it does not follow the game's time scale.
 */
#include "game/ball/PowerBar.h"

#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "game/level/PlayerStats.h"

HOLESHOT_COMPONENT(PowerBar);

void PowerBar::Start() {
  prevInertiaVal = 1.f;
  _instance = this;
}

float PowerBar::GetVal() {
  PlayerStats* stats = PlayerStats::_instance.get();
  float fraction = stats ? stats->currentPercentageBallPowerClamped : prevInertiaVal;
  // Without statistics the target equals the current value, which then holds. From 1 towards 0
  // with a frame of 0.02 s the result is 1 - 0.02 * 0.95 = 0.981.
  prevInertiaVal += Time::unscaledDeltaTime * (fraction - prevInertiaVal) * 0.95f;
  return prevInertiaVal;
}

void PowerBar::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.State("prevInertiaVal", prevInertiaVal);
}

void PowerBar::Describe(ClassBuilder& t) {
  t.Summary("Smooths the ball-power fraction for the HUD.");
  t.StaticProperty<Ref<PowerBar>>(
      "_instance", [] { return _instance; }, [](const Ref<PowerBar>&) {});
  t.Method("GetVal", &PowerBar::GetVal);
}
