#include "game/ball/BallHooks.h"

void BallHooks::Reset() {
  findPlaneObject = nullptr;
  createdFireEmitters = nullptr;
  smokeTemplate = nullptr;
}
