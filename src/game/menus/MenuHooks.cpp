#include "game/menus/MenuHooks.h"

void MenuHooks::Reset() {
  resetTooltipCounter = nullptr;
  closeBigTooltip = nullptr;
  smallTooltipTextObject = nullptr;
  activationPlaneCount = nullptr;
  changePlaneSideOffset = nullptr;
  activatePlaneBySlider = nullptr;
  showPlaneActivationButton = nullptr;
  activatePlaceObject = nullptr;
  showElectrofor = nullptr;
}
