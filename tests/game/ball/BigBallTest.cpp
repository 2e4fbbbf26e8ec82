#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/app/ScenarioRunner.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectPaths.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Animator.h"
#include "engine/ui/Button.h"
#include "game/ball/ManipulatedBall.h"
#include "game/hazards/PlayerManipulatedSnails.h"
#include "game/holes/BaseHoleObject.h"
#include "game/level/GameConditions.h"
#include "game/level/GameManager.h"
#include "game/mechanisms/Mover_animator.h"
#include "game/menus/GameMenu.h"
#include "game/menus/HudContainerScript.h"
#include "support/PropTableFixture.h"
#include "support/SoundProbe.h"

namespace {

/// The big-ball table: the placing mode (at most two big balls beyond the first), a block at
/// (1.6, 1.5), a 25 hole at (-1.5, 3) and the ball in its catapult at (0, -4). Far out, four
/// steering set-ups, each around a big ball at y = 0: a 25 hole beside it (x = 20), a ten hole
/// and another big ball (x = 40), a mission area with its target (x = 60).
class BigBallTest : public PropTableFixture {
 protected:
  void SetUp() override {
    Time::timeScale = 1.f;
    GameManager::GameBallPushStarted = false;
    LoadTable(std::filesystem::path(__FILE__).parent_path() / "bigball_table.json");
    runner = std::make_unique<ScenarioRunner>(*engine);
    if (GameMenu* menu = GameMenu::instance()) menu->changeDisplayState(displayStates::hudScreen);
    snails = PlayerManipulatedSnails::instance();
    ASSERT_NE(snails, nullptr);
    Frames(1);
  }
  void TearDown() override {
    runner.reset();
    PropTableFixture::TearDown();
    GameManager::GameBallPushStarted = false;
  }
  void Pointer(const char* action, Vec2 world) {
    nlohmann::json line = {{"cmd", "pointer"}, {"action", action}, {"world", {world.x, world.y}}};
    nlohmann::json answer = runner->Execute(line.dump());
    EXPECT_TRUE(answer.value("ok", false)) << answer.dump();
    Frames(1);
  }
  /// The big-ball button, then a tap on the field.
  void PlaceByTap(Vec2 at) {
    snails->ActivatePlaceObject();
    Frames(2);
    Pointer("move", at);
    Pointer("down", at);
    Frames(2);
    Pointer("up", at);
  }
  /// A big ball put down directly (not counted by the placing mode).
  static ManipulatedBall* BigBall(Vec2 at) {
    GameObject* copy =
        Object::Instantiate(ObjectPaths::FindById("template")->GetComponent<ManipulatedBall>()->gameObject());
    copy->SetActive(true);
    auto* ball = copy->GetComponent<ManipulatedBall>();
    EXPECT_TRUE(ball->Place(at));
    return ball;
  }
  static int BigBallsInScene() { return static_cast<int>(Object::FindObjectsOfType<ManipulatedBall>().size()); }

  std::unique_ptr<ScenarioRunner> runner;
  PlayerManipulatedSnails* snails = nullptr;
};

struct SpotCase {
  const char* name;
  Vec2 spot;
  bool placed;
};

TEST_F(BigBallTest, ATapPlacesTheBallOnlyOnAFreeSpot) {
  const SpotCase cases[] = {
      {"free field", {0.f, 1.f}, true},
      {"on the block", {1.6f, 1.5f}, false},
      {"on the ball in the catapult", {0.f, -4.f}, false},
      {"over a hole, whose areas take no room", {-1.5f, 3.f}, true},
      {"touching the big ball placed first", {0.3f, 1.3f}, false},
  };
  int counted = 0;
  for (const SpotCase& c : cases) {
    SCOPED_TRACE(c.name);
    PlaceByTap(c.spot);
    if (c.placed) ++counted;
    EXPECT_EQ(snails->NewInstancedBall == nullptr, c.placed) << "a refused spot keeps the placing mode on";
    EXPECT_EQ(snails->innerBallCounter, counted);
    if (!c.placed) {
      ManipulatedBall* waiting = snails->NewInstancedBall.get();
      ASSERT_NE(waiting, nullptr);
      EXPECT_FALSE(waiting->IsPlaced());
      snails->ActivatePlaceObject();  // the button again cancels
      Frames(1);
      EXPECT_EQ(snails->NewInstancedBall, nullptr);
    }
  }
  EXPECT_EQ(BigBallsInScene(), counted) << "a cancelled ball is removed";
}

TEST_F(BigBallTest, PlacingStopsPastTheLimitAndResumesAsBallsFade) {
  Button* button = GameMenu::hudContainerScriptStatic->buttonBallPlace.get();
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->gameObject().activeSelf()) << "hidden until offered";
  SoundProbe::Keys();
  snails->enableBigBallPushing();
  snails->enableBigBallPushing();
  EXPECT_TRUE(button->gameObject().activeSelf());
  EXPECT_EQ(SoundProbe::Keys(), std::vector<std::string>{"SSWEEP08"}) << "only a hidden button sounds when offered";
  for (float x : {-1.f, 0.f, 1.f}) {
    EXPECT_TRUE(button->interactable);
    PlaceByTap({x, 0.f});
  }
  EXPECT_EQ(snails->innerBallCounter, 3) << "the limit of 2 lets the third ball in";
  EXPECT_FALSE(button->interactable) << "in view, but no longer reacting";
  snails->ActivatePlaceObject();
  EXPECT_EQ(snails->NewInstancedBall, nullptr) << "past the limit no new ball follows the finger";
  Seconds(8.f);
  EXPECT_EQ(snails->innerBallCounter, 0);
  EXPECT_EQ(BigBallsInScene(), 0);
  EXPECT_TRUE(button->interactable);
  PlaceByTap({0.f, 0.f});
  EXPECT_EQ(snails->innerBallCounter, 1);
}

struct EndCase {
  const char* name;
  float burnAt;  // seconds after placing; negative: never burnt
  int burns;     // how often the fire meets it
  float goneBy;  // seconds after placing by which it has gone
};

TEST_F(BigBallTest, ABallEndsOnceAndIsUncountedOnce) {
  const EndCase cases[] = {
      {"its life of 7 s and a fade of 0.83 s", -1.f, 0, 7.9f},
      {"burnt at once", 1.f, 1, 1.9f},
      {"met twice by the fire", 1.f, 2, 1.9f},
      {"burnt while it fades", 7.3f, 1, 7.9f},
      {"its life ending while the player drags it", -2.f, 0, 7.9f},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    PlaceByTap({0.f, 0.f});
    ASSERT_EQ(snails->innerBallCounter, 1);
    Ref<ManipulatedBall> ball = Object::FindObjectsOfType<ManipulatedBall>().front();
    float t = 0.f;
    if (c.burnAt >= 0.f) {
      Seconds(c.burnAt);
      t = c.burnAt;
      for (int i = 0; i < c.burns; ++i) ball->DestroyByFire();
    }
    if (c.burnAt < -1.f) {  // pressed at 6.9 s and held: the fade comes while it follows the finger
      Seconds(6.9f);
      Pointer("down", {0.f, 0.f});
      ASSERT_TRUE(ball->startedballMove);
      Seconds(0.6f);
      t = 7.5f;
    }
    if (c.burnAt == -1.f) {
      Seconds(7.5f);
      t = 7.5f;
      ASSERT_TRUE(ball) << "still fading";
      EXPECT_TRUE(ball->isAnimating);
      EXPECT_GT(ball->AnimaState, 0.4f);
      EXPECT_LT(ball->AnimaState, 1.f);
    }
    Seconds(c.goneBy - t);
    Pointer("up", {0.f, 0.f});
    EXPECT_FALSE(ball) << "gone";
    EXPECT_EQ(snails->innerBallCounter, 0) << "counted down exactly once";
    Seconds(1.f);
  }
}

struct SteerCase {
  const char* name;
  Vec2 bigBall;
  float speedAfter;  // the ball's speed after it left the big ball
  int sideways;      // sign of the ball's x velocity afterwards: where it was steered
  const char* line;  // the log line written, or empty
};

TEST_F(BigBallTest, ASlowBallIsSpedUpAndSteeredToAHoleABigBallOrAMissionTarget) {
  BigBall({38.5f, -1.5f});  // the other big ball beside the ten hole
  // A hole reads as a ten once it has been switched to one (a scored hole of a multi-ball level).
  ObjectPaths::FindById("tenHole")->GetComponent<BaseHoleObject>()->currentHoletype = PointTargetType::_10pt;
  const SteerCase cases[] = {
      {"to the 25 hole beside it", {20.f, 0.f}, 0.f, +1, "Ball is leaded by manipulated player ball to hole!"},
      {"past the ten hole to the other big ball",
       {40.f, 0.f},
       4.5f,
       -1,
       "Ball is leaded by manipulated player ball to closest ball!"},
      {"to the mission target, not the hole", {60.f, 0.f}, 4.5f, -1, ""},
      {"nowhere: the origin lies behind it",
       {0.f, -60.f},
       4.5f,
       0,
       "Ball is leaded by manipulated player ball to closest ball!"},
  };
  for (const SteerCase& c : cases) {
    SCOPED_TRACE(c.name);
    ManipulatedBall* big = BigBall(c.bigBall);
    big->CicreNotTriggered->bounciness = 1.f;  // leaves at the speed it came
    Frames(2);
    Log::TakeRecent();
    Rigidbody2D* ball = FloatingBall(c.bigBall + Vec2{0.f, -1.0f}, {0.f, 2.f});
    Seconds(0.35f);  // the contact, the delayed steer 0.1 s later, and no second contact yet
    Vec2 v = ball->velocity();
    EXPECT_LT(v.y, 0.f) << "bounced back";
    if (c.speedAfter > 0.f) {
      EXPECT_NEAR(v.magnitude(), c.speedAfter, 0.1f) << "2 x 2.25, turned without losing speed";
    }
    if (c.sideways == 0) {
      EXPECT_NEAR(v.x, 0.f, 0.05f);
    } else {
      EXPECT_GT(v.x * static_cast<float>(c.sideways), 0.5f);
    }
    std::vector<std::string> lines = Log::TakeRecent();
    bool logged = std::any_of(lines.begin(), lines.end(),
                              [&](const std::string& l) { return *c.line && l.find(c.line) != std::string::npos; });
    EXPECT_EQ(logged, *c.line != '\0');
    Object::Destroy(&ball->gameObject());
    Frames(1);
  }
}

// Beside the big ball at (80, 0) lie a switched fifty and, nearer, a switched ten (later in the
// scene): a multi-ball level keeps the fifty it found, another level takes the nearer ten and
// then looks for a big ball.
TEST_F(BigBallTest, AMultiBallLevelKeepsASpecialHoleOverANearerTen) {
  ObjectPaths::FindById("specialHole")->GetComponent<BaseHoleObject>()->currentHoletype = PointTargetType::_50pt;
  ObjectPaths::FindById("nearTen")->GetComponent<BaseHoleObject>()->currentHoletype = PointTargetType::_10pt;
  const std::pair<bool, const char*> cases[] = {
      {true, "Ball is leaded by manipulated player ball to hole!"},
      {false, "Ball is leaded by manipulated player ball to closest ball!"},
  };
  for (auto [multiBall, line] : cases) {
    SCOPED_TRACE(line);
    GameConditions::instance()->isMultiBallToHoleLevel = multiBall;
    ManipulatedBall* big = BigBall({80.f, 0.f});
    Frames(2);
    Log::TakeRecent();
    Rigidbody2D* ball = FloatingBall({80.f, -1.0f}, {0.f, 2.f});
    Seconds(0.3f);
    std::vector<std::string> lines = Log::TakeRecent();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [&, wanted = line](const std::string& l) { return l.find(wanted) != std::string::npos; }));
    Object::Destroy(&ball->gameObject());
    Object::Destroy(&big->gameObject());
    Frames(1);
  }
}

TEST_F(BigBallTest, OnlyASlowBallIsSpedUp) {
  const std::pair<float, float> speeds[] = {{2.f, 4.5f}, {2.2f, 4.95f}, {2.4f, 2.4f}, {3.f, 3.f}};
  for (auto [in, out] : speeds) {
    SCOPED_TRACE(in);
    ManipulatedBall* big = BigBall({0.f, 60.f});
    big->CicreNotTriggered->bounciness = 1.f;
    Frames(2);
    Rigidbody2D* ball = FloatingBall({0.f, 59.f}, {0.f, in});
    Seconds(0.5f);
    EXPECT_NEAR(ball->velocity().magnitude(), out, 0.05f);
    Object::Destroy(&ball->gameObject());
    Object::Destroy(&big->gameObject());
    Frames(1);
  }
}

TEST_F(BigBallTest, ADraggedBallSnapsBackFromAnOccupiedSpot) {
  PlaceByTap({0.f, 0.f});
  ManipulatedBall* big = Object::FindObjectsOfType<ManipulatedBall>().front();
  const std::pair<Vec2, Vec2> drops[] = {{{1.6f, 1.5f}, {0.f, 0.f}}, {{-1.f, 1.f}, {-1.f, 1.f}}};
  for (auto [to, rests] : drops) {
    Vec3 from = big->transform().position();
    Pointer("down", {from.x, from.y});
    EXPECT_TRUE(big->startedballMove);
    for (int i = 1; i <= 6; ++i) Pointer("move", Vec2::Lerp({from.x, from.y}, to, i / 6.f));
    Pointer("up", to);
    Vec3 at = big->transform().position();
    EXPECT_NEAR(at.x, rests.x, 1e-3f);
    EXPECT_NEAR(at.y, rests.y, 1e-3f);
    EXPECT_TRUE(big->CicreNotTriggered->enabled());
  }
}

TEST_F(BigBallTest, TheSnailsHideStateMarksItHidingUntilItIsLeft) {
  GameObject* sprite = &ObjectPaths::FindById("snail")->transform().Find("Sprite")->gameObject();
  auto* anim = sprite->GetComponent<Animator>();
  auto* mover = sprite->GetComponent<Mover_animator>();
  EXPECT_FALSE(mover->IsHiddingAnimationState());
  anim->SetBool("Show", false);
  Frames(2);
  EXPECT_TRUE(mover->IsHiddingAnimationState());
  anim->SetBool("Show", true);
  Frames(2);
  EXPECT_FALSE(mover->IsHiddingAnimationState());
}

}  // namespace
