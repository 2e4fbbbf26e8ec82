#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/app/ScenarioRunner.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/BuildList.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectPaths.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "game/ball/Ball.h"
#include "game/hazards/ObjectSorting.h"
#include "game/hazards/Rotor.h"
#include "game/hazards/StartObjectActions.h"
#include "game/hazards/TriggeredMissionArea.h"
#include "game/hazards/UserClickActivated.h"
#include "game/hazards/UserClickHand.h"
#include "game/level/GameManager.h"
#include "game/mechanisms/BoxHand.h"
#include "game/menus/GameMenu.h"
#include "game/tooltips/tooltipEvent.h"
#include "support/PropTableFixture.h"
#include "support/ShippedGame.h"

namespace {

/// The click and trigger props on one table: a box hand at the top left driven by a click button
/// at (1.8, 3) (with a click help text of its own over it), a button without a hand, the start
/// flare beside a real catapult and ball, a rotor, the pointing hand, a depth sorter at
/// (-1.5, 0.5) and two overlapping mission areas centred at x 0.6 and 1.2. The game is active.
class ClickAreasTest : public PropTableFixture {
 protected:
  void SetUp() override {
    Time::timeScale = 1.f;
    LoadTable(std::filesystem::path(__FILE__).parent_path() / "click_table.json");
    runner = std::make_unique<ScenarioRunner>(*engine);
    if (GameMenu* menu = GameMenu::instance()) menu->changeDisplayState(displayStates::hudScreen);
    Frames(1);
    Log::TakeRecent();
    ClickSounds();
  }
  void TearDown() override {
    runner.reset();
    PropTableFixture::TearDown();
    Time::timeScale = 1.f;
  }
  template <class T>
  static T* Get(const std::string& id) {
    GameObject* object = ObjectPaths::FindById(id);
    return object ? object->GetComponent<T>() : nullptr;
  }
  void Pointer(const char* action, Vec2 world) {
    nlohmann::json line = {{"cmd", "pointer"}, {"action", action}, {"world", {world.x, world.y}}};
    nlohmann::json answer = runner->Execute(line.dump());
    EXPECT_TRUE(answer.value("ok", false)) << answer.dump();
    Frames(1);
  }
  void Tap(Vec2 at) {
    Pointer("down", at);
    Frames(2);
    Pointer("up", at);
  }
  /// The ball pulled straight down from the catapult and let go.
  void Shoot() {
    Pointer("down", {0.f, -2.6f});
    Frames(4);
    Pointer("move", {0.f, -4.f});
    Frames(9);
    Pointer("up", {0.f, -4.f});
  }
  static int ClickSounds() {
    int clicks = 0;
    if (AudioModule* audio = AudioModule::Current())
      for (auto& entry : audio->log().Take()) clicks += entry.key == "PressClick";
    return clicks;
  }
  /// A small body dropped at a point, held there without gravity.
  static GameObject* Probe(const char* name, Vec2 at) {
    GameObject* probe = GameObject::Create(name);
    probe->transform().SetPosition(at);
    probe->AddComponent<Rigidbody2D>()->gravityScale = 0.f;
    probe->AddComponent<CircleCollider2D>()->radius = 0.1f;
    return probe;
  }
  static std::vector<UserClickHand*> GlidingHands() {
    std::vector<UserClickHand*> copies;
    for (UserClickHand* hand : Object::FindObjectsOfType<UserClickHand>())
      if (!hand->isTemplate && hand != UserClickHand::_instance()) copies.push_back(hand);
    return copies;
  }

  std::unique_ptr<ScenarioRunner> runner;
};

TEST_F(ClickAreasTest, PressingAClickButtonMakesItsBoxHandPush) {
  struct Case {
    const char* press;
    bool punches;
  };
  BoxHand* hand = Get<BoxHand>("hand");
  ASSERT_NE(hand, nullptr);
  for (const Case& c : {Case{"looseButton", false}, Case{"clickButton", true}}) {
    SCOPED_TRACE(c.press);
    Tap(ObjectPaths::FindById(c.press)->transform().position());
    EXPECT_EQ(hand->activated, c.punches);
    EXPECT_EQ(ClickSounds(), 1) << "every press clicks";
  }
  Seconds(0.3f);
  const float extended = hand->animTimePos;
  EXPECT_GT(extended, 0.4f) << "the punch goes on";
  Tap({1.8f, 3.f});
  EXPECT_GE(hand->animTimePos, extended) << "a press during a punch does not start it over";
}

TEST_F(ClickAreasTest, TheStartFlareBlinksForTwoAndAHalfSecondsAfterEachRelease) {
  StartObjectActions* flare = Get<StartObjectActions>("flare");
  ASSERT_TRUE(flare && flare->StartObjectFlare);
  GameObject* light = flare->StartObjectFlare.get();
  EXPECT_EQ(flare->PointerToBall.get(), Get<Ball>("ball")) << "it listens to the level's ball";
  Shoot();
  const float released = Time::time;
  struct Case {
    float after;
    bool lit;
  };
  // Toggled every third of a second from the release: eight toggles, then dark.
  const Case cases[] = {{0.15f, true},  {0.5f, false}, {0.85f, true}, {1.15f, false}, {1.5f, true},
                        {1.85f, false}, {2.15f, true}, {2.5f, false}, {3.f, false},   {4.f, false}};
  for (const Case& c : cases) {
    while (Time::time - released < c.after) Frames(1);
    EXPECT_EQ(light->activeSelf(), c.lit) << c.after << " s after the release";
  }
  EXPECT_NEAR(flare->innerTimerCounter, 8.f / 3.f, 1e-4f);

  // The same ball let go again finds the time spent: the flare only goes dark.
  light->SetActive(true);
  flare->DoCreateEffectsAfterBallStart();
  EXPECT_FALSE(light->activeSelf());
  Seconds(1.f);
  EXPECT_FALSE(light->activeSelf());
}

TEST_F(ClickAreasTest, TheStartFlareReArmsForTheNextBall) {
  StartObjectActions* flare = Get<StartObjectActions>("flare");
  GameObject* light = flare->StartObjectFlare.get();
  Shoot();
  Seconds(3.f);
  Ref<Ball> first = flare->PointerToBall;
  ASSERT_TRUE(first);
  first->BallDestroy(DestroyType::enDESTRUCTED);
  Seconds(2.f);
  GameManager* driver = GameManager::_Instance.get();
  ASSERT_TRUE(driver && driver->plBall);
  Ball* next = driver->plBall->GetComponent<Ball>();
  ASSERT_NE(next, nullptr);
  ASSERT_NE(next, first.get()) << "a new ball is in the catapult";
  EXPECT_EQ(flare->PointerToBall.get(), next);
  EXPECT_EQ(flare->innerTimerCounter, 0.f);
  EXPECT_FALSE(light->activeSelf());
  Shoot();
  Seconds(0.15f);
  EXPECT_TRUE(light->activeSelf()) << "the next release blinks again";
}

TEST_F(ClickAreasTest, TheRotorTurnsAtHalfSpeed) {
  Rotor* rotor = Get<Rotor>("rotor");
  ASSERT_TRUE(rotor && rotor->anim);
  EXPECT_FLOAT_EQ(rotor->anim->GetFloat("RotorSpeed"), 0.5f);
  const float before = rotor->transform().rotation();
  Seconds(0.5f);
  const float turned = rotor->transform().rotation() - before;
  // The clip turns once a second; at half speed, a quarter of a turn in half a second (clockwise).
  EXPECT_NEAR(turned, -90.f, 4.f);
  EXPECT_NE(Get<Rotor>("bareRotor"), nullptr) << "a rotor without an animator just stands";
}

TEST_F(ClickAreasTest, MissionAreasRecordWhatLiesInsideAndAnswerForTheFirstThatHoldsIt) {
  GameObject* inBoth = Probe("In Both", {0.9f, 0.5f});
  Frames(3);
  GameObject* onlyB = Probe("Only B", {1.6f, 0.5f});
  GameObject* outside = Probe("Outside", {-2.f, -1.f});
  Frames(3);
  TriggeredMissionArea* a = Get<TriggeredMissionArea>("areaA");
  TriggeredMissionArea* b = Get<TriggeredMissionArea>("areaB");
  ASSERT_EQ(a->CollidedObjectArray.size(), 1u);
  ASSERT_EQ(b->CollidedObjectArray.size(), 2u);
  EXPECT_EQ(b->CollidedObjectArray[0].get(), inBoth) << "in entry order";

  struct Case {
    GameObject* object;
    bool found;
    int targets;
    const char* firstTarget;
  };
  const Case cases[] = {
      {inBoth, true, 2, "targetA1"},  // the first area in scene order that holds it
      {onlyB, true, 1, "targetB1"},
      {outside, false, 1, "targetB1"},  // none holds it: the accessors answer for the area found before
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object->name());
    EXPECT_EQ(TriggeredMissionArea::IsCollidedOnTrigger(*c.object), c.found);
    EXPECT_EQ(TriggeredMissionArea::TriggerObjectsCount(), c.targets);
    EXPECT_EQ(TriggeredMissionArea::GetTargetObjBuIdx(0), ObjectPaths::FindById(c.firstTarget));
    EXPECT_EQ(TriggeredMissionArea::GetTargetObjBuIdx(c.targets), nullptr) << "one past the last target";
  }

  // Leaving takes an object out; one destroyed inside is dropped by the watch a frame later.
  onlyB->transform().SetPosition({3.5f, -3.f});
  Object::Destroy(inBoth);
  Frames(3);
  EXPECT_TRUE(a->CollidedObjectArray.empty());
  EXPECT_TRUE(b->CollidedObjectArray.empty());
  GameObject* again = Probe("Again", {1.6f, 0.5f});
  Frames(3);
  ASSERT_EQ(b->CollidedObjectArray.size(), 1u) << "an emptied area records again";
  EXPECT_TRUE(TriggeredMissionArea::IsCollidedOnTrigger(*again));
}

TEST_F(ClickAreasTest, TheDepthSorterFollowsTheLastObjectInItsArea) {
  ObjectSorting* sorter = Get<ObjectSorting>("sorter");
  SpriteRenderer* picture = sorter->GetComponent<SpriteRenderer>();
  GameObject* below = Probe("Below", {-1.5f, 0.1f});
  Frames(3);
  EXPECT_EQ(picture->sortingOrder, ObjectSorting::kBehindOrder);
  GameObject* above = Probe("Above", {-1.5f, 1.f});
  Frames(3);
  EXPECT_EQ(picture->sortingOrder, ObjectSorting::kInFrontOrder) << "the last to enter decides";
  above->transform().SetPosition({3.5f, -3.f});
  Frames(3);
  EXPECT_EQ(picture->sortingOrder, ObjectSorting::kBehindOrder);
  std::vector<std::string> lines = Log::TakeRecent();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Collider is entered! Coll:Above"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Collider is exit! Coll:Above"), lines.end());
  ASSERT_EQ(sorter->coollidedVelocityList.size(), 1u);
  EXPECT_EQ(sorter->coollidedVelocityList[0].get(), below);
  Seconds(2.f);
  EXPECT_TRUE(sorter->coollidedVelocityList.empty()) << "cleared once, two seconds after start";
}

TEST_F(ClickAreasTest, AShownHandGlidesToItsSpotTapsAndGoes) {
  UserClickHand* kept = UserClickHand::_instance();
  ASSERT_NE(kept, nullptr);
  ASSERT_TRUE(kept->HandTemplate);
  EXPECT_FALSE(kept->HandTemplate->gameObject().activeSelf()) << "the template stays hidden";
  kept->ShowHand({-1.f, 2.f});
  Frames(10);
  kept->ShowHand({1.f, 1.f});
  Frames(1);
  std::vector<UserClickHand*> copies = GlidingHands();
  ASSERT_EQ(copies.size(), 2u) << "a hand shown twice glides twice";
  UserClickHand* first = copies[0]->DestPos.x < 0.f ? copies[0] : copies[1];
  Ref<GameObject> firstObject = &first->gameObject();
  while (first->animTimePos < 0.5f) Frames(1);
  Vec3 halfway = first->transform().position();
  EXPECT_NEAR(halfway.x, 2.8f + (-1.f - 2.8f) * first->animTimePos, 1e-3f);
  EXPECT_NEAR(halfway.y, -4.2f + (2.f + 4.2f) * first->animTimePos, 1e-3f);
  Animator* animator = first->GetComponent<Animator>();
  ASSERT_NE(animator, nullptr);
  EXPECT_FALSE(animator->GetBool("Click"));
  Seconds(1.f);  // about 2 s in all at 0.5 a second
  EXPECT_TRUE(animator->GetBool("Click")) << "at its spot it taps";
  Seconds(0.7f);
  EXPECT_TRUE(firstObject);
  Seconds(0.5f);
  EXPECT_FALSE(firstObject) << "and goes a second after the tap";
  EXPECT_TRUE(UserClickHand::_instance()) << "the kept hand stays";
}

TEST_F(ClickAreasTest, TheKeptHandOutlivesALevelLoadAndAHandOfTheNextLevelDoesNotReplaceIt) {
  Ref<UserClickHand> kept = UserClickHand::_instance();
  std::vector<std::string> errors;
  ASSERT_TRUE(engine->LoadNow(std::filesystem::path(__FILE__).parent_path() / "click_table.json", LoadSceneMode::Single,
                              &errors));
  if (GameMenu* menu = GameMenu::instance()) menu->changeDisplayState(displayStates::hudScreen);
  Seconds(4.f);
  EXPECT_TRUE(kept);
  EXPECT_EQ(UserClickHand::_instance(), kept.get());
  EXPECT_TRUE(GlidingHands().empty()) << "the new level's own hand went its way unseen";
}

// A click help text shows when a touch comes near its button, points the hand at itself, and does
// not show when the ball runs through it.
TEST_F(ClickAreasTest, AClickHelpShowsForATouchNearItsButtonWithTheHand) {
  tooltipEvent* tip = Get<tooltipEvent>("tip");
  ASSERT_NE(tip, nullptr);
  PropTableFixture::FloatingBall({1.8f, 3.f});
  Frames(3);
  EXPECT_FALSE(tip->isShowed) << "never by the ball entering";
  Pointer("down", {0.f, 0.f});
  EXPECT_FALSE(tip->isShowed) << "a touch far away";
  Pointer("up", {0.f, 0.f});
  Pointer("down", {1.5f, 3.3f});
  Frames(1);
  EXPECT_TRUE(tip->isShowed);
  Pointer("up", {1.5f, 3.3f});
  std::vector<UserClickHand*> copies = GlidingHands();
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_FLOAT_EQ(copies[0]->DestPos.x, 1.8f);
  EXPECT_FLOAT_EQ(copies[0]->DestPos.y, 3.f);
}

// The click level opens with its hint: the hand glides to the button once, though the level's first
// message is shown twice. (The hint stands beside the button, so that its bubble leaves it in view.)
TEST(ClickLevelHintTest, PointsOneHandAtTheButton) {
  ShippedGame game;
  BuildList list;
  std::string error;
  ASSERT_TRUE(list.Load(HOLESHOT_CONTENT_DIR, error)) << error;
  ASSERT_TRUE(game.engine.LoadNow(list.IndexOf(*list.FileOf(std::string("level_click")))));
  game.Seconds(8.f);  // the hint shows about 6 s in, and its hand glides for 2 s
  std::vector<UserClickHand*> copies;
  for (UserClickHand* hand : Object::FindObjectsOfType<UserClickHand>())
    if (!hand->isTemplate && hand != UserClickHand::_instance()) copies.push_back(hand);
  tooltipEvent* tip = ObjectPaths::FindById("tipClick")->GetComponent<tooltipEvent>();
  ASSERT_TRUE(tip && tip->isShowed);
  ASSERT_EQ(copies.size(), 1u);
  Vec3 at = tip->transform().position();
  EXPECT_FLOAT_EQ(copies[0]->DestPos.x, at.x);
  EXPECT_FLOAT_EQ(copies[0]->DestPos.y, at.y);
  Vec3 button = ObjectPaths::FindById("clickButton")->transform().position();
  EXPECT_LT(Vec2::Distance(copies[0]->DestPos, {button.x, button.y}), 0.6f) << "the finger at the button's rim";
}

}  // namespace
