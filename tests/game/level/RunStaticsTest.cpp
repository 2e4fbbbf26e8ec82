/*
 * Guards against state leaking from one run to the next through class statics. It changes a set of
 * them under one Engine, creates another, and expects the launch values back.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "game/audio/AudioCollection.h"
#include "game/ball/Ball.h"
#include "game/ball/MultiBallPushDetector.h"
#include "game/hazards/FireEmiter.h"
#include "game/holes/BaseHoleObject.h"
#include "game/level/GameManager.h"
#include "game/localisation/LanguageSelector.h"
#include "game/mechanisms/BoxHand.h"
#include "game/menus/GameMenu.h"

namespace {

// What one run of the game leaves in its classes' statics, the next run starts without: the
// shared values come back to their launch values when an engine starts.
TEST(GameRunStaticsTest, ANewRunStartsFromTheLaunchValues) {
  auto engine = std::make_unique<Engine>();
  // Each value set here differs from its launch value; an equal one would pass the checks below
  // without any reset.
  Ball::maxDragDistance = 0.5f;
  GameMenu::GameOverfailsCount = 3;
  GameMenu::OneStartShowMenu = false;
  GameMenu::LevelsRewardDictionary[2] = true;
  GameManager::GameBallPushStarted = true;
  FireEmiter::innerActivationCounter = 2;
  BaseHoleObject::TimeToAddByHole = 30.f;
  BoxHand::prevCollisionTimer = 12.f;
  AudioCollection::AllSndStatic = {"find.v1"};
  LanguageSelector::selectedLanguageNum = 1;
  MultiBallPushDetector::to_interactable_otherShow.Add([] {});

  // The new Engine is constructed before the assignment destroys the old one, so the checks see
  // the statics after both steps.
  engine = std::make_unique<Engine>();
  EXPECT_EQ(Ball::maxDragDistance, 2.f);
  EXPECT_EQ(GameMenu::GameOverfailsCount, 0);
  EXPECT_TRUE(GameMenu::OneStartShowMenu);
  EXPECT_TRUE(GameMenu::LevelsRewardDictionary.empty());
  EXPECT_FALSE(GameManager::GameBallPushStarted);
  EXPECT_EQ(FireEmiter::innerActivationCounter, 0);
  EXPECT_EQ(BaseHoleObject::TimeToAddByHole, 10.f);
  // Launch values are not all zero: this one is a named constant, and the selected language goes
  // back to -1.
  EXPECT_EQ(BoxHand::prevCollisionTimer, BoxHand::kNoContactYet);
  EXPECT_TRUE(AudioCollection::AllSndStatic.empty());
  EXPECT_EQ(LanguageSelector::selectedLanguageNum, -1);
  EXPECT_EQ(MultiBallPushDetector::to_interactable_otherShow.HandlerCount(), 0u);
}

}  // namespace
