#include "game/mechanisms/MechanismHooks.h"

void MechanismHooks::Reset() {
  disableAutoMagnetAppear = nullptr;
  isGateTouched = nullptr;
  isPlacedBigBall = nullptr;
  burnPlacedBigBall = nullptr;
}
