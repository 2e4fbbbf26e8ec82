/*
 * Steps an opening value towards 0 or 1 once a frame, rereading direction and speed each time, so
 * a swing can be turned round halfway.
 */
#include "game/hazards/AnimaSwing.h"

#include "engine/core/Time.h"

Routine AnimaSwing::Run(float& state, const float& speed, const bool& toClosed, bool& animating,
                        std::function<void()> shown) {
  animating = true;
  for (;;) {
    bool closing = toClosed;
    if (closing ? state <= 0.f : state >= 1.f) {
      state = closing ? 0.f : 1.f;
      break;
    }
    state += (closing ? -1.f : 1.f) * Time::deltaTime * speed;
    if (shown) shown();
    co_await NextFrame();
  }
  // Shows the exact end value, also when the swing began at its end and made no move.
  if (shown) shown();
  animating = false;
}
