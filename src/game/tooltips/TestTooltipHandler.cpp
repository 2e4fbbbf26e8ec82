/*
 * Each frame turns the followed object's screen position into a canvas point, through the mapping
 * the tooltip manager uses, and moves the bubble there; without a manager, its extras, a bubble
 * rect or a followed object, the bubble stays where it was.
 */
#include "game/tooltips/TestTooltipHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "game/tooltips/DummyTolltipExtends.h"
#include "game/tooltips/ToolTipManager.h"

HOLESHOT_COMPONENT(TestTooltipHandler);

void TestTooltipHandler::Update() {
  ToolTipManager* manager = ToolTipManager::instance();
  DummyTolltipExtends* extras = manager ? manager->Extends() : nullptr;
  auto* bubble = TooltipObj ? TooltipObj->GetComponent<RectTransform>() : nullptr;
  if (!extras || !bubble || !HookedObj) return;
  Vec2 screen = ToolTipManager::ScreenPositionOf(*HookedObj);
  // GetCanvaspoint measures from the canvas's lower-left corner, so both anchors must sit there
  // for the position to fit.
  bubble->anchorMin = bubble->anchorMax = {0.f, 0.f};
  bubble->anchoredPosition = extras->GetCanvaspoint(screen.x, screen.y);
}

void TestTooltipHandler::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("TooltipObj", TooltipObj);
  r.Field("HookedObj", HookedObj);
}

void TestTooltipHandler::Describe(ClassBuilder& t) {
  t.Summary("Keeps a bubble over a scene object every frame, as the tooltip manager would place it.");
}
