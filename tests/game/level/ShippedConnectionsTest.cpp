/*
 * Runs the shipped levels in a ShippedGame and checks that separate classes reach each other: the
 * HUD's power bar and the ball, the plane button and the rules, an ending ball and the scene's
 * smoke template. Each test loads a level, lets game time pass so that its objects are set up,
 * changes one side and reads the result on the other.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ball/Ball.h"
#include "game/hazards/SwitchedParticle.h"
#include "game/level/GameConditions.h"
#include "game/level/GameManager.h"
#include "game/level/LevelObjects.h"
#include "game/menus/GameMenu.h"
#include "game/menus/HudContainerScript.h"
#include "support/ShippedGame.h"

namespace {

// The classes of the shipped levels meet as the game plays them: each case follows one connection
// from the class that asks to the class that answers, on the game's own prefabs.

/// A full pull straight down from the first level's ball, and the release.
std::string StraightShot() {
  // The pull is 2 units long, from y -2.4 to y -4.4. Frames run between the pointer commands, so
  // press, pull and release reach the game in different frames.
  return R"({"cmd":"pointer","action":"down","world":[0,-2.4]}
{"cmd":"frames","n":5}
{"cmd":"pointer","action":"move","world":[0,-4.4]}
{"cmd":"frames","n":10}
{"cmd":"pointer","action":"up","world":[0,-4.4]}
{"cmd":"frames","n":2}
)";
}

float PowerBarFill() {
  HudContainerScript* hud = GameMenu::hudContainerScriptStatic.get();
  // Without a HUD or a bar image the answer is -1, below any fill the tests accept, so a missing
  // bar fails a check and does not crash.
  return hud && hud->PowerBarImage ? hud->PowerBarImage->fillAmount : -1.f;
}

TEST(ShippedConnectionsTest, TheHudsPowerBarFollowsTheBallInFlight) {
  ShippedGame game;
  ASSERT_TRUE(game.engine.LoadNow(1));
  game.Seconds(6.5f);
  EXPECT_NEAR(PowerBarFill(), 1.f, 0.01f) << "full while the ball waits in the catapult";
  bool allOk = false;
  game.Run(StraightShot(), &allOk);
  ASSERT_TRUE(allOk);
  Ball* ball = LevelObjects::Driver()->plBall->GetComponent<Ball>();
  ASSERT_TRUE(ball->isPushed);
  game.Seconds(3.f);
  float inFlight = PowerBarFill();
  EXPECT_LT(inFlight, 0.9f) << "the ball has slowed since its launch";
  EXPECT_GT(inFlight, 0.f);
  // Steps until the shot ends, but for 1200 frames at most, 20 s of game time, so a ball that
  // never stops fails the next assertion and does not hang the test.
  for (int i = 0; i < 60 * 20 && GameManager::GameBallPushStarted; ++i) game.engine.Frame(1.f / 60.f);
  ASSERT_FALSE(GameManager::GameBallPushStarted) << "the shot has ended";
  game.Seconds(2.f);
  EXPECT_GT(PowerBarFill(), inFlight + 0.3f) << "the next ball waits in the catapult: the bar fills again";
}

TEST(ShippedConnectionsTest, ThePlaneButtonShowsWhenTheRulesAskForIt) {
  for (bool asked : {false, true}) {
    SCOPED_TRACE(asked);
    ShippedGame game;
    ASSERT_TRUE(game.engine.LoadNow(1));
    // Set after the load and before the first frame, so the rule is already in force when the
    // level starts to run.
    LevelObjects::Rules()->planeBonusFromStartAllowed = asked;
    game.Seconds(0.1f);
    HudContainerScript* hud = GameMenu::hudContainerScriptStatic.get();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->buttonPlane->gameObject().activeSelf(), asked);
    // Checked in both rounds: the plane rule must not bring up the ball-place button as well.
    EXPECT_FALSE(hud->buttonBallPlace->gameObject().activeSelf());
  }
}

TEST(ShippedConnectionsTest, TheSmokeOfAnEndingBallComesFromTheScenesTemplate) {
  ShippedGame game;
  ASSERT_TRUE(game.engine.LoadNow(8));
  game.Seconds(6.5f);
  GameObject* smoke = SwitchedParticle::SWsmoke.get();
  ASSERT_NE(smoke, nullptr) << "the fire level holds a smoke template";
  Ball* ball = LevelObjects::Driver()->plBall->GetComponent<Ball>();
  // Copied before the ball is destroyed, because the puff has to appear at this very place.
  Vec3 where = ball->transform().position();
  ball->BallDestroy(DestroyType::enDESTRUCTED);
  std::vector<SwitchedParticle*> puffs;
  for (SwitchedParticle* p : Object::FindObjectsOfType<SwitchedParticle>())
    if (&p->gameObject() != smoke) puffs.push_back(p);
  ASSERT_EQ(puffs.size(), 1u) << "one puff, copied from the template";
  EXPECT_EQ(puffs[0]->gameObject().name(), smoke->name());
  EXPECT_EQ(puffs[0]->transform().position(), where);
  // The Ref turns false once its object is destroyed, so it can still be asked after the wait,
  // when the plain pointers in puffs may no longer be used.
  Ref<GameObject> puff(&puffs[0]->gameObject());
  game.Seconds(1.f);
  EXPECT_FALSE(puff) << "the puff plays once and goes";
  EXPECT_TRUE(SwitchedParticle::SWsmoke) << "the template stays for the next one";
}

}  // namespace
