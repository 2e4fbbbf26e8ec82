#include "game/holes/HoleHooks.h"

void HoleHooks::Reset() {
  showPointsPopup = nullptr;
  startPullAreaCycle = nullptr;
  childAreaEnter = nullptr;
  childAreaExit = nullptr;
}
