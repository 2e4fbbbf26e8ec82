#include "game/menus/DesktopKeys.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/ball/Ball.h"
#include "game/ball/MainPlayer.h"
#include "game/level/LevelObjects.h"
#include "game/localisation/LanguageSelector.h"
#include "game/menus/GameMenu.h"

namespace {
constexpr int kCancelMouseButton = 1;

bool AnyDesktopKeyDown(std::initializer_list<const char*> keys) {
  for (const char* key : keys)
    if (Input::GetKeyDown(key)) return true;
  return false;
}

bool AnyDesktopKeyHeld(std::initializer_list<const char*> keys) {
  for (const char* key : keys)
    if (Input::GetKey(key)) return true;
  return false;
}

/// -1, 0 or 1 from a key and a pad button for each direction.
float KeyAxis(std::initializer_list<const char*> minus, std::initializer_list<const char*> plus) {
  return (AnyDesktopKeyHeld(plus) ? 1.f : 0.f) - (AnyDesktopKeyHeld(minus) ? 1.f : 0.f);
}
}  // namespace

void DesktopKeys::Read(GameMenu& menu) {
  if (Input::GetMouseButtonDown(kCancelMouseButton))
    if (Ball* ball = AimingBall()) ball->CancelShot();
  // In most frames no key is held or pressed, and every step below acts only on one.
  if (!Input::anyKey() && !Input::anyKeyDown()) return;
  // A pad's start and east buttons stand for Escape, its south button for Space.
  if (AnyDesktopKeyDown({"escape", "pad start", "pad b"})) Escape(menu);
  if (Input::GetKeyDown("r")) Restart(menu);
  if (AnyDesktopKeyDown({"return", "keypad enter"})) Enter(menu);
  Aim(menu);
}

bool DesktopKeys::CloseLanguageFlags(GameMenu& menu) {
  auto* selector = menu.gameObject().GetComponent<LanguageSelector>();
  GameObject* flags = selector ? selector->FlagsContainer.get() : nullptr;
  if (!flags || !flags->activeInHierarchy()) return false;
  flags->SetActive(false);
  return true;
}

Ball* DesktopKeys::AimingBall() {
  for (Ball* ball : Object::FindObjectsOfType<Ball>())
    if (ball->IsAiming()) return ball;
  return nullptr;
}

void DesktopKeys::Escape(GameMenu& menu) {
  if (Ball* ball = AimingBall()) {
    ball->CancelShot();
    return;
  }
  if (menu.CloseDialog() || CloseLanguageFlags(menu)) return;
  switch (menu.CurrentMenuState) {
    case displayStates::hudScreen:
      // During the intro and while a small tooltip holds the play there is nothing to pause yet.
      if (menu.gameActive) menu.PauseContainer();
      break;
    case displayStates::GamePausedScreen:
      menu.HudContainer();
      break;
    case displayStates::BigTooltipScreen:
      menu.CloseBigToolTipContainer();
      break;
    case displayStates::scoreScreen:
      menu.LevelSelectScoreContainer();
      break;
    case displayStates::LevelSelectScreen:
    case displayStates::OptionsScreen:
    case displayStates::CreditsScreen:
      menu.MenuContainer();
      break;
    case displayStates::GameEndScreen:
      menu.GameEndToMenu();
      break;
    default:  // the main menu and the end of a level wait for the player's choice
      break;
  }
}

void DesktopKeys::Restart(GameMenu& menu) {
  switch (menu.CurrentMenuState) {
    case displayStates::hudScreen:
      if (menu.gameActive) menu.RestartAsk();
      break;
    case displayStates::GamePausedScreen:
      menu.RestartAsk();
      break;
    case displayStates::GameOverScreen:
      menu.restart();
      break;
    default:
      break;
  }
}

void DesktopKeys::Enter(GameMenu& menu) {
  if (menu.CurrentMenuState == displayStates::LevelCompleteScreen) menu.ContinueLevelButton();
}

void DesktopKeys::Aim(GameMenu& menu) {
  if (menu.CurrentMenuState != displayStates::hudScreen || !menu.gameActive) return;
  MainPlayer* catapult = LevelObjects::Catapult();
  Ball* ball = catapult ? catapult->BallObject.get() : nullptr;
  if (!ball) return;
  float turn = KeyAxis({"right", "pad dpright"}, {"left", "pad dpleft"});
  float pull = KeyAxis({"down", "pad dpdown"}, {"up", "pad dpup"});
  if (turn != 0.f || pull != 0.f) {
    float dt = Time::unscaledDeltaTime;
    ball->KeyAim(turn * kTurnPerSecond * dt, pull * kPullPerSecond * Ball::maxDragDistance * dt);
  }
  if (AnyDesktopKeyDown({"space", "pad a"})) ball->KeyRelease();
}
