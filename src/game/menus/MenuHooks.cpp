#include "game/menus/MenuHooks.h"

void MenuHooks::Reset() {
  activationPlaneCount = nullptr;
  changePlaneSideOffset = nullptr;
  activatePlaneBySlider = nullptr;
  showPlaneActivationButton = nullptr;
  activatePlaceObject = nullptr;
  showElectrofor = nullptr;
}
