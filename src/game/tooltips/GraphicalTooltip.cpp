/*
 * Shows and hides a sprite beside a prop as the ball comes and goes, and adds up how long it has
 * been seen. The trigger callbacks only record whether the ball is in the area; Update combines
 * that with the menu, the state of play and the prop's own state each frame. Start has to come
 * first, because Update compares a hole's kind with the one recorded there. Once the time is used
 * up, or help is turned off, Retire switches the object off.
 */
#include "game/tooltips/GraphicalTooltip.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/hazards/SwitcherDorsObj.h"
#include "game/holes/BaseHoleObject.h"
#include "game/level/GameManager.h"
#include "game/menus/GameMenu.h"

HOLESHOT_COMPONENT(GraphicalTooltip);

namespace {
using Kind = ToolTipManager::TooltipType;
constexpr int kTooltipLayer = 16;
}  // namespace

void GraphicalTooltip::Start() {
  gameObject().SetTag("Tooltips");
  gameObject().layer = kTooltipLayer;
  if (auto* hole = AssignetGateObject ? AssignetGateObject->GetComponent<BaseHoleObject>() : nullptr)
    InitalHoleType = hole->HoleType();
}

void GraphicalTooltip::OnTriggerEnter2D(Collider2D& other) {
  if (other.CompareTag("PlayerBall")) IsBallInArea = true;
}

void GraphicalTooltip::OnTriggerExit2D(Collider2D& other) {
  if (other.CompareTag("PlayerBall")) IsBallInArea = false;
}

void GraphicalTooltip::Update() {
  GameMenu* menu = GameMenu::instance();
  // The early return also skips the timer below, so time spent hidden here uses up none of the
  // three seconds.
  if (!(menu && menu->gameActive) || !GameManager::GameBallPushStarted) {
    SetVisible(false, false);
    return;
  }
  if (!menu->allow_toltips) {
    Retire();
    return;
  }
  GameObject* prop = AssignetGateObject.get();
  bool propActive = prop && prop->activeInHierarchy();
  auto* hole = prop ? prop->GetComponent<BaseHoleObject>() : nullptr;
  switch (Type) {
    case Kind::switchedDoor:
      // The arrow goes with the picture here too: it points at the door the picture is about.
      if (auto* switcher = prop ? prop->GetComponent<SwitcherDorsObj>() : nullptr) {
        bool shown = switcher->DoorClosedState() && IsBallInArea;
        SetVisible(shown, shown);
      }
      break;
    case Kind::HolePoint:
      // Without a prop the ball alone decides; with one, the prop must be active and its hole
      // still of the kind recorded at start.
      if (!prop || (propActive && hole && hole->HoleType() == InitalHoleType)) SetVisible(IsBallInArea, IsBallInArea);
      break;
    case Kind::GoldHole:
      if (hole && hole->HoleType() == PointTargetType::GoldGameFinish) SetVisible(IsBallInArea, IsBallInArea);
      break;
    case Kind::magnet:
      if (propActive) SetVisible(IsBallInArea, IsBallInArea);
      break;
    default:
      break;
  }
  if (!PictureVisible()) return;
  // The sum runs over all visits: stays of 2 s and then 1.2 s would make 3.2, above 3, so the
  // picture retires during the second.
  ShowedTime += Time::deltaTime;
  if (ShowedTime > kShownSeconds) Retire();
}

void GraphicalTooltip::SetVisible(bool picture, bool arrow) {
  // Only the renderer is switched, not the object, which has to stay active to go on following the
  // ball and the time.
  if (auto* sprite = GetComponent<SpriteRenderer>()) sprite->SetEnabled(picture);
  if (Arrow) Arrow->SetActive(arrow);
}

bool GraphicalTooltip::PictureVisible() const {
  auto* sprite = GetComponent<SpriteRenderer>();
  return sprite && sprite->enabled();
}

void GraphicalTooltip::Retire() {
  if (Arrow) Arrow->SetActive(false);
  gameObject().SetActive(false);
}

void GraphicalTooltip::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("Type", Type);
  r.Field("AssignetGateObject", AssignetGateObject);
  r.Field("Arrow", Arrow);
  r.State("IsBallInArea", IsBallInArea);
  r.State("ShowedTime", ShowedTime);
  r.State("InitalHoleType", InitalHoleType);
}

void GraphicalTooltip::Describe(ClassBuilder& t) {
  t.Summary("A picture beside a prop, shown while the ball is near and the prop is in the state it explains.");
}
