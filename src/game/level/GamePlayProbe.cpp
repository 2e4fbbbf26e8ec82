/*
 * Translates the running level into the application's terms: an outcome, an aim for the next shot
 * and a test for ball objects. The outcome combines the menu's screen with the level clock, while
 * the aim is given only when a ball lies ready in the catapult. The queries change nothing in the
 * game.
 */
#include "game/level/GamePlayProbe.h"

#include <algorithm>

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/ball/Ball.h"
#include "game/ball/MainPlayer.h"
#include "game/level/GameConditions.h"
#include "game/level/GameManager.h"
#include "game/level/PlayerStats.h"
#include "game/menus/GameMenu.h"

namespace {
// Initialising this constant installs the probe as a side effect; the comma expression then yields
// true.
const bool installed = (PlayProbe::Install(std::make_unique<GamePlayProbe>()), true);

/// The screens on which no level is played: the menus before one.
bool MenuScreen(displayStates s) {
  return s == displayStates::MenuScreen || s == displayStates::LevelSelectScreen || s == displayStates::OptionsScreen ||
         s == displayStates::CreditsScreen || s == displayStates::scoreScreen;
}
}  // namespace

PlayProbe::Outcome GamePlayProbe::Read() const {
  Outcome o;
  GameManager* gm = GameManager::_Instance.get();
  GameMenu* menu = gm ? gm->menuGroup.get() : nullptr;
  PlayerStats* stats = gm ? gm->Stats.get() : nullptr;
  GameConditions* rules = gm ? gm->LevelConditions.get() : nullptr;
  // Before a level is played, or with a part of it absent, the default outcome is returned.
  if (!menu || !stats || !rules || MenuScreen(menu->CurrentMenuState)) return o;
  o.score = stats->currScore;
  o.ballInPlay = GameManager::GameBallPushStarted;
  o.clock = stats->time;
  o.timeLeft = std::max(0.f, rules->added_levelTime - stats->time);
  // Reliable because the level clock is capped at the same limit, so the difference reaches
  // exactly zero.
  const bool timeUp = o.timeLeft <= 0.f;
  switch (menu->CurrentMenuState) {
    case displayStates::LevelCompleteScreen:
      o.result = "won";
      // With time left the win came by a hole. At time up it counts as survival in a survival
      // level and as points in others.
      o.how = rules->isSurvivalLevel && timeUp ? "survival" : timeUp ? "points" : "hole";
      break;
    case displayStates::GameOverScreen:
    case displayStates::ContinueAdsScreen:
      o.result = "lost";
      o.how = timeUp ? "time" : "hole";
      break;
    default:
      o.result = "playing";
      o.finishable = rules->isSurvivalLevel || stats->CanLevelFinish();
      break;
  }
  return o;
}

std::optional<PlayProbe::Aim> GamePlayProbe::ShotReady() const {
  GameMenu* menu = GameMenu::instance();
  if (!menu || !menu->gameActive || menu->CurrentMenuState != displayStates::hudScreen || Time::timeScale <= 0.f)
    return std::nullopt;
  // A ball in play or held by the player rules out a new shot.
  if (GameManager::GameBallPushStarted || GameManager::Ball_user_manipulation) return std::nullopt;
  MainPlayer* catapult = MainPlayer::instance();
  Ball* ball = catapult && catapult->IsAlreadyHaveBall ? catapult->BallObject.get() : nullptr;
  if (!ball || ball->isPushed || ball->isPressed || !ball->gameObject().activeInHierarchy()) return std::nullopt;
  Aim aim;
  aim.press = ball->rb ? ball->rb->position() : Vec2(ball->transform().position());
  aim.forward = Mathf::Unit(Vec2(catapult->CatpultDirNormalized));
  // A catapult without a direction aims straight up.
  if (aim.forward == Vec2{}) aim.forward = {0.f, 1.f};
  aim.maxPull = Ball::maxDragDistance;
  return aim;
}

// Searches the parents too, so a child part of a ball counts as the ball.
bool GamePlayProbe::IsBall(const GameObject& object) const { return object.GetComponentInParent<Ball>() != nullptr; }
