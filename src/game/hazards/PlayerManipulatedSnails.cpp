/*
 * Runs the placing of big balls from button press to count. ActivatePlaceObject copies the
 * template, listens for the menu's cancel signal and starts a routine that waits for a field press
 * the copy accepts; then the copy is counted and released from NewInstancedBall. That reference
 * doubles as the mode flag: while it is set, another activation cancels. The count falls again
 * through DicrementBalCounter, and each change of it refreshes whether the HUD button reacts.
 */
#include "game/hazards/PlayerManipulatedSnails.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "game/audio/AudioCollection.h"
#include "game/ball/ManipulatedBall.h"
#include "game/ball/Touchable.h"
#include "game/level/GameConditions.h"
#include "game/level/LevelObjects.h"
#include "game/menus/GameMenu.h"
#include "game/menus/HudContainerScript.h"
#include "game/menus/MenuState.h"

HOLESHOT_COMPONENT(PlayerManipulatedSnails);

namespace {
Button* HudBallButton() {
  HudContainerScript* hud = GameMenu::hudContainerScriptStatic.get();
  return hud ? hud->buttonBallPlace.get() : nullptr;
}
}  // namespace

PlayerManipulatedSnails* PlayerManipulatedSnails::instance() { return LevelObjects::Snails(); }

void PlayerManipulatedSnails::Start() {
  if (OfferedFromStart) StartRoutine(OfferWhenPlayBegins());
}

Routine PlayerManipulatedSnails::OfferWhenPlayBegins() {
  // Offered over the level intro, the button and its hint would go unseen: it comes with the
  // play, as the level's timed hints do.
  co_await Seconds(MenuState::LevelStartPreparingTime());
  while (!MenuState::GameActive()) co_await NextFrame();
  enableBigBallPushing();
}

void PlayerManipulatedSnails::OnDestroy() { Unsubscribe(); }

void PlayerManipulatedSnails::ActivatePlaceObject() {
  if (NewInstancedBall) {
    cancelPlaceObject();
    return;
  }
  // The button stops reacting past the limit; a call that bypasses it is refused the same way.
  ManipulatedBall* original = BigBallTemplate.get();
  if (!original || PastTheLimit()) return;
  // The handler holds a Ref instead of a raw this, so a signal arriving after this component is
  // gone does nothing.
  if (GameMenu* menu = LevelObjects::Menu())
    cancelSubscription_ = menu->onOtherActionCancel.Subscribe([self = Ref<PlayerManipulatedSnails>(this)] {
      if (PlayerManipulatedSnails* s = self.get()) s->cancelPlaceObject();
    });
  GameObject* copy = Object::Instantiate(original->gameObject());
  // The template is kept inactive in the scene, so the copy is switched on explicitly.
  copy->SetActive(true);
  NewInstancedBall = copy->GetComponent<ManipulatedBall>();
  StopRoutine(placing_);
  placing_ = StartRoutine(PlaceObjEnumerator());
}

Routine PlayerManipulatedSnails::PlaceObjEnumerator() {
  // The press that chose the button is not a press on the field.
  co_await NextFrame();
  // The reference is read afresh after each wait, so the routine also ends when the copy is
  // destroyed from elsewhere.
  while (ManipulatedBall* ball = NewInstancedBall.get()) {
    Touchable* touch = Touchable::instance();
    Camera* camera = Camera::main();
    bool pressed = touch && touch->PlaceKey() && !Input::pointerCapturedByUI && MenuState::GameActive();
    if (pressed && camera) {
      Vec2 screen = touch->SelectedTouchPoint;
      Vec3 world = camera->ScreenToWorldPoint(Vec3(screen.x, screen.y, 0.f));
      // A refused point leaves the mode running with the same copy, and the next press is tried.
      if (ball->Place({world.x, world.y})) {
        Unsubscribe();
        addBallCounter();
        // Letting go of the placed ball ends the mode; otherwise the next activation would cancel
        // and destroy it.
        NewInstancedBall = nullptr;
        co_return;
      }
    }
    co_await NextFrame();
  }
}

void PlayerManipulatedSnails::cancelPlaceObject() {
  Unsubscribe();
  StopRoutine(placing_);
  if (ManipulatedBall* ball = NewInstancedBall.get()) Object::Destroy(&ball->gameObject());
  NewInstancedBall = nullptr;
}

void PlayerManipulatedSnails::Unsubscribe() {
  // Id 0 means no subscription, so repeated calls from placing, cancelling and OnDestroy do
  // nothing more.
  if (cancelSubscription_ == 0) return;
  if (GameMenu* menu = LevelObjects::Menu()) menu->onOtherActionCancel.Unsubscribe(cancelSubscription_);
  cancelSubscription_ = 0;
}

void PlayerManipulatedSnails::addBallCounter() {
  ++innerBallCounter;
  checkApprovedBigBallUsing();
}

void PlayerManipulatedSnails::DicrementBalCounter() {
  --innerBallCounter;
  checkApprovedBigBallUsing();
}

bool PlayerManipulatedSnails::PastTheLimit() const {
  GameConditions* rules = LevelObjects::Rules();
  // The limit itself still passes: with maxBigBallPush 2, a count of 2 allows another placing and
  // a count of 3 refuses it. Without rules there is no limit.
  return rules && innerBallCounter > rules->maxBigBallPush;
}

void PlayerManipulatedSnails::checkApprovedBigBallUsing() {
  // The button stays in view; it only stops reacting.
  if (Button* button = HudBallButton()) button->interactable = !PastTheLimit();
}

GameObject* PlayerManipulatedSnails::OfferedButton() const {
  if (GameObject* own = AddBigBallButton.get()) return own;
  Button* button = HudBallButton();
  return button ? &button->gameObject() : nullptr;
}

void PlayerManipulatedSnails::enableBigBallPushing() {
  GameObject* offered = OfferedButton();
  // Tested before the button is shown below, because the offered button may be that same HUD
  // button; an offer repeated while it is active stays silent.
  if (offered && !offered->activeSelf())
    if (AudioCollection* sounds = LevelObjects::Sounds()) sounds->play("SSWEEP08", false);
  // The HUD button is the one shown, even when AddBigBallButton names another object.
  if (Button* button = HudBallButton()) button->gameObject().SetActive(true);
  // The kept HUD outlives the level: its button reacts by this level's count.
  checkApprovedBigBallUsing();
}

void PlayerManipulatedSnails::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("BigBallTemplate", BigBallTemplate);
  r.Field("AddBigBallButton", AddBigBallButton);
  r.Field("OfferedFromStart", OfferedFromStart);
  r.State("NewInstancedBall", NewInstancedBall);
  r.State("innerBallCounter", innerBallCounter);
}

void PlayerManipulatedSnails::Describe(ClassBuilder& t) {
  t.Method("ActivatePlaceObject", &PlayerManipulatedSnails::ActivatePlaceObject)
      .Method("DicrementBalCounter", &PlayerManipulatedSnails::DicrementBalCounter)
      .Method("enableBigBallPushing", &PlayerManipulatedSnails::enableBigBallPushing)
      .Summary("The big-ball placing mode: the HUD's button, the press that places, the count and its limit.");
}
