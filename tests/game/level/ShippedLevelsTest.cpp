#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/BuildList.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vec2.h"
#include "game/audio/MultipleSndObjLoader.h"
#include "game/ball/Ball.h"
#include "game/camera/CameraMoving.h"
#include "game/hazards/SwitchedParticle.h"
#include "game/holes/BaseHoleObject.h"
#include "game/level/GameConditions.h"
#include "game/level/PlayerStats.h"
#include "game/localisation/Localisation.h"
#include "game/menus/GameMenu.h"
#include "support/ShippedGame.h"

namespace {

std::string LevelName(const ::testing::TestParamInfo<int>& info) { return "level" + std::to_string(info.param); }

class ShippedLevelsTest : public ::testing::TestWithParam<int> {};

// Every level of the build list starts after its intro (and the help card some levels show);
// left alone, an ordinary level waits for its time to run out and is lost, a survival level is won.
TEST_P(ShippedLevelsTest, StartsAfterItsIntroAndEndsByItsRules) {
  ShippedGame game;
  Engine& engine = game.engine;
  ASSERT_TRUE(engine.LoadNow(GetParam()));
  game.SecondsClosingHelpCards(6.5f);
  GameMenu* menu = GameMenu::instance();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->CurrentMenuState, displayStates::hudScreen);
  GameConditions* rules = GameConditions::instance();
  ASSERT_NE(rules, nullptr);
  const bool survival = rules->isSurvivalLevel;
  game.SecondsClosingHelpCards(rules->added_levelTime + 2.f);
  EXPECT_EQ(menu->CurrentMenuState, survival ? displayStates::LevelCompleteScreen : displayStates::GameOverScreen);
}

// What every level's play needs comes with the prefabs every level includes: its texts follow
// the language in force, its level number is its place in the build list, the effect sounds are
// loaded, a destroyed ball goes up in smoke and the HUD's pop-ups show.
TEST_P(ShippedLevelsTest, CarriesWhatItsPlayNeeds) {
  ShippedGame game;
  ASSERT_TRUE(game.engine.LoadNow(GetParam()));
  game.Seconds(6.5f);
  EXPECT_FALSE(Object::FindObjectsOfType<Localisation>().empty()) << "code-written texts follow a language change";
  GameMenu* menu = GameMenu::instance();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->current_level, GetParam() - 1) << "the intro's level number";
  EXPECT_EQ(menu->levelCount, static_cast<int>(ShippedGame::LevelIndices().size()))
      << "the level list follows the build list";
  EXPECT_TRUE(MultipleSndObjLoader::AllLoopsLoaded) << "the effect sounds";
  for (const Ref<GameObject>* popup :
       {&menu->hudElements.LevelCompletedText, &menu->hudElements.ResetPointsText, &menu->hudElements.TimeAddedText})
    EXPECT_TRUE(*popup) << "a HUD pop-up template";

  ASSERT_TRUE(SwitchedParticle::SWsmoke) << "the smoke template";
  Ball* ball = Object::FindObjectOfType<Ball>();
  ASSERT_NE(ball, nullptr);
  ball->BallDestroy(DestroyType::enDESTRUCTED);
  game.engine.Frame(1.f / 60.f);
  EXPECT_FALSE(Object::FindObjectsOfType<SwitchedParticle>().empty()) << "the ball goes up in smoke";
  game.Seconds(2.f);
  EXPECT_TRUE(Object::FindObjectsOfType<SwitchedParticle>().empty()) << "and the puff clears";

  GameConditions* rules = GameConditions::instance();
  ASSERT_NE(rules, nullptr);
  if (rules->isVelocityLevel || rules->isGoldTriggeredHoles) return;
  PlayerStats::_instance->addScore(rules->pointToLevelFinish);
  game.engine.Frame(1.f / 60.f);
  ASSERT_TRUE(menu->hudElements.LevelCompletedText);
  EXPECT_TRUE(menu->hudElements.LevelCompletedText->activeInHierarchy()) << "the target-reached pop-up shows";
}

// A level taller than the screen starts with the view at its foot and can be followed up.
TEST_P(ShippedLevelsTest, ATallLevelStartsAtItsFoot) {
  ShippedGame game;
  ASSERT_TRUE(game.engine.LoadNow(GetParam()));
  game.Seconds(6.5f);
  CameraMoving* mover = CameraMoving::instance();
  if (!mover) return;
  EXPECT_TRUE(mover->MoveCameraHorisontal);
  EXPECT_TRUE(mover->doNeedNavigateToBall) << "bounds taller than the view";
  EXPECT_NEAR(mover->DownLeftWorldSpaceCameraPoint.y, mover->YcameraMinBounds, 0.05f);
  EXPECT_LE(mover->UpRightWorldSpaceCameraPoint.y, mover->YcameraMaxBounds);
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevelsTest, ::testing::ValuesIn(ShippedGame::LevelIndices()), LevelName);

TEST(ShippedLevelsFinishTest, ReachingTheTargetTurnsTheWhiteHolesGold) {
  ShippedGame game;
  Engine& engine = game.engine;
  ASSERT_TRUE(engine.LoadNow(4));
  game.Seconds(6.5f);
  ASSERT_NE(PlayerStats::_instance.get(), nullptr);
  PlayerStats::_instance->addScore(50);
  engine.Frame(1.f / 60.f);
  for (const char* name : {"Hole Finish Left", "Hole Finish Right"}) {
    GameObject* hole = GameObject::Find(name);
    ASSERT_NE(hole, nullptr) << name;
    EXPECT_EQ(hole->GetComponent<BaseHoleObject>()->_type, PointTargetType::GoldGameFinish) << name;
  }
  EXPECT_EQ(GameObject::Find("Hole 25")->GetComponent<BaseHoleObject>()->_type, PointTargetType::_25pt);
}

// In the third level, the earlier the cancel hole is hit, the richer the rejected hole becomes.
TEST(ShippedLevelsFinishTest, CancelHoleRetypesTheRejectedHoleByTheCurve) {
  ShippedGame game;
  const std::string script = (R"({"cmd":"load","index":3}
{"cmd":"seconds","t":6.5}
{"cmd":"call","path":"#manager:GameManager","method":"PointGoal","args":["#holeCancel:BaseHoleObject","_cancellpoints"]}
{"cmd":"get","path":"#rejected:BaseHoleObject._type"}
{"cmd":"seconds","t":52}
{"cmd":"call","path":"#manager:GameManager","method":"PointGoal","args":["#holeCancel:BaseHoleObject","_cancellpoints"]}
{"cmd":"get","path":"#rejected:BaseHoleObject._type"}
)");
  bool allOk = false;
  std::vector<nlohmann::json> answers = game.Run(script, &allOk);
  EXPECT_TRUE(allOk);
  ASSERT_EQ(answers.size(), 7u);
  EXPECT_EQ(answers[3]["value"], "_100pt") << "hit at the start: curve value 1.0";
  EXPECT_EQ(answers[6]["value"], "_10pt") << "hit near the end: curve value below 0.24";
}

// Where the player presses the ball: it rests on the catapult's hook.
const std::string kHook = "[0,-2.4]";

// The first level played to a win by pointer commands alone: two shots, then the clock runs out
// with the target reached.
TEST(ShippedLevelsPlayTest, FirstLevelIsWonByTwoShots) {
  ShippedGame game;
  std::string script = R"({"cmd":"load","index":1}
{"cmd":"seconds","t":6.5}
)";
  for (const char* pull : {"[0.4,-3.4]", "[0.6,-3.9]"}) {
    script += R"({"cmd":"pointer","action":"down","world":)" + kHook + R"(}
{"cmd":"frames","n":5}
{"cmd":"pointer","action":"move","world":)" +
              std::string(pull) + R"(}
{"cmd":"frames","n":10}
{"cmd":"pointer","action":"up","world":)" +
              std::string(pull) + R"(}
{"cmd":"seconds","t":5}
)";
  }
  script += R"({"cmd":"get","path":"#manager:PlayerStats.currScore"}
{"cmd":"seconds","t":90}
{"cmd":"get","path":"#menu:GameMenu.CurrentMenuState"}
)";
  bool allOk = false;
  std::vector<nlohmann::json> answers = game.Run(script, &allOk);
  EXPECT_TRUE(allOk);
  ASSERT_GE(answers.size(), 3u);
  EXPECT_GE(answers[answers.size() - 3]["value"].get<int>(), 60) << "the points target is reached";
  EXPECT_EQ(answers.back()["value"], "LevelCompleteScreen");
}

// A pull of the ball `distance` back from the hook, `degrees` to the right of straight down (the
// ball then flies that many degrees to the left of straight up), as a world point "[x,y]".
std::string LevelPull(float degrees, float distance) {
  const float a = degrees * 3.14159265f / 180.f;
  char text[64];
  std::snprintf(text, sizeof text, "[%.3f,%.3f]", distance * std::sin(a), -2.4f - distance * std::cos(a));
  return text;
}

// Scenario lines: a shot pulled back to `pull` ("[x,y]") and let go; a tap at a world point.
std::string LevelShot(const std::string& pull) {
  return R"({"cmd":"pointer","action":"down","world":)" + kHook + R"(}
{"cmd":"frames","n":5}
{"cmd":"pointer","action":"move","world":)" +
         pull + R"(}
{"cmd":"frames","n":10}
{"cmd":"pointer","action":"up","world":)" +
         pull + "}\n";
}
std::string Tap(const std::string& at) {
  return R"({"cmd":"pointer","action":"down","world":)" + at + R"(}
{"cmd":"frames","n":3}
{"cmd":"pointer","action":"up","world":)" +
         at + "}\n";
}
// A press and release at a screen point (pixels from the bottom-left of the 540 x 960 window): a HUD
// widget where the player sees it.
std::string ScreenTap(int x, int y) {
  const std::string at = "[" + std::to_string(x) + "," + std::to_string(y) + "]";
  return R"({"cmd":"pointer","action":"down","screen":)" + at + R"(}
{"cmd":"frames","n":3}
{"cmd":"pointer","action":"up","screen":)" +
         at + "}\n" + R"({"cmd":"frames","n":3})" + "\n";
}
// The levels with movers hold their catapult higher: its whole pull circle stays in the field.
std::string MoverShot(const std::string& pull) {
  return R"({"cmd":"pointer","action":"down","world":[0,-2.6]}
{"cmd":"frames","n":5}
{"cmd":"pointer","action":"move","world":)" +
         pull + R"(}
{"cmd":"frames","n":10}
{"cmd":"pointer","action":"up","world":)" +
         pull + "}\n";
}
// A finger pressed at `from`, dragged to `to` over `steps` moves of two frames each, and lifted there.
std::string Drag(Vec2 from, Vec2 to, int steps) {
  auto at = [](Vec2 p) { return "[" + std::to_string(p.x) + "," + std::to_string(p.y) + "]"; };
  std::string s =
      R"({"cmd":"pointer","action":"down","world":)" + at(from) + "}\n" + R"({"cmd":"frames","n":3})" + "\n";
  for (int i = 1; i <= steps; ++i)
    s += R"({"cmd":"pointer","action":"move","world":)" + at(Vec2::Lerp(from, to, static_cast<float>(i) / steps)) +
         "}\n" + R"({"cmd":"frames","n":2})" + "\n";
  return s + R"({"cmd":"pointer","action":"up","world":)" + at(to) + "}\n";
}
std::string Wait(float seconds) { return R"({"cmd":"seconds","t":)" + std::to_string(seconds) + "}\n"; }
std::string Frames(int n) { return R"({"cmd":"frames","n":)" + std::to_string(n) + "}\n"; }
std::string Get(const std::string& path) { return R"({"cmd":"get","path":")" + path + "\"}\n"; }
// The help card some levels open with, closed by its button.
std::string CloseHelpCard() {
  return R"({"cmd":"call","path":"#bigClose:Button","method":"Press","args":[]})"
         "\n";
}
const std::string kScore = "#manager:PlayerStats.currScore";
const std::string kAutoMagnetState = "#automagnet/AutoMagnet:AutoMagnetObj.currentState";
// The HUD's electrofor slider wound from end to end, swings times, a swing every 8 frames (screen
// pixels of the 540 x 960 window, y up).
std::string WindElectrofor(int swings) {
  std::string s = R"({"cmd":"pointer","action":"down","screen":[373,154]})"
                  "\n" +
                  Frames(2);
  for (int i = 0; i < swings; ++i)
    s += std::string(R"({"cmd":"pointer","action":"move","screen":[)") + (i % 2 == 0 ? "506" : "373") + ",154]}\n" +
         Frames(8);
  return s + R"({"cmd":"pointer","action":"up","screen":[373,154]})" + "\n";
}
const std::string kScreen = "#menu:GameMenu.CurrentMenuState";
const std::string kPlaneButton = "@HudContainerScript.buttonPlane.gameObject.active";
const std::string kPlaneSlider = "@HudContainerScript.sliderPlane.gameObject.active";
// The punches of the velocity level's rally: frames after the shot (then after each punch) and the
// glove tapped, its two-frame press included.
std::string Rally() {
  const std::pair<int, float> taps[] = {{79, -1.7f}, {48, 1.7f}, {26, -1.7f}, {19, 1.7f},
                                        {28, -1.7f}, {23, 1.7f}, {21, -1.7f}, {18, 1.7f}};
  std::string s;
  for (auto [frames, x] : taps) {
    std::string at = "[" + std::to_string(x) + ",2.0]";
    s += Frames(frames) + R"({"cmd":"pointer","action":"down","world":)" + at + "}\n" + Frames(2) +
         R"({"cmd":"pointer","action":"up","world":)" + at + "}\n";
  }
  return s;
}

// The teleport level is taller than the screen. Shot with the mouse, which stays where it let go
// of the ball, low in the bottom scroll band: the camera still follows the ball up to the room,
// then eases back to the catapult once the ball has ended.
TEST(ShippedLevelsPlayTest, TheCameraFollowsTheBallUpAndComesBack) {
  ShippedGame game;
  const std::string pull = LevelPull(-24, 2.0);
  std::string script = R"({"cmd":"load","index":9}
)" + Wait(7) + LevelShot(pull);
  for (int i = 0; i < 12; ++i) script += Wait(0.5f) + Get("#camera.position");
  script += Wait(8) + Get("#camera.position") + Get(kScore);
  bool allOk = false;
  std::vector<nlohmann::json> answers = game.Run(script, &allOk);
  EXPECT_TRUE(allOk);
  float highest = 0.f;
  std::vector<float> heights;
  for (auto& a : answers)
    if (a.contains("value") && a["value"].is_array()) heights.push_back(a["value"][1].get<float>());
  ASSERT_EQ(heights.size(), 13u);
  for (std::size_t i = 0; i + 1 < heights.size(); ++i) highest = std::max(highest, heights[i]);
  EXPECT_GT(highest, 3.f) << "followed the ball up to the room";
  EXPECT_LT(heights.back(), 0.2f) << "back at the catapult";
  EXPECT_EQ(answers.back()["value"], 100);
}

using PropLevelCase = LevelScriptCase;

class PropLevelsTest : public ::testing::TestWithParam<PropLevelCase> {};

// Each level that brings in a prop is won through it as designed, and the same shot without it
// does not get there.
TEST_P(PropLevelsTest, ThePropOpensTheWayToTheHundred) {
  const PropLevelCase& c = GetParam();
  ShippedGame game;
  bool allOk = false;
  EXPECT_EQ(game.ValuesAfterLoad(c.level, c.script, &allOk), c.values);
  EXPECT_TRUE(allOk);
}

const std::string kPocketShot = LevelPull(6, 1.4);
// The build index of a level by its scene name: the levels at the end of the list may move.
int BuildIndexOf(const char* scene) {
  BuildList list;
  std::string error;
  if (!list.Load(HOLESHOT_CONTENT_DIR, error)) return -1;
  return list.IndexOf(*list.FileOf(std::string(scene)));
}
INSTANTIATE_TEST_SUITE_P(
    Levels, PropLevelsTest,
    ::testing::Values(
        // The add-time hole pays its points and gives the level ten seconds more.
        PropLevelCase{"addTime",
                      2,
                      Wait(7) + Get("#rules:GameConditions.added_levelTime") + LevelShot(LevelPull(-4, 1.2)) + Wait(5) +
                          Get(kScore) + Get("#rules:GameConditions.added_levelTime"),
                      {60.0, 10, 70.0}},
        // A true straight shot passes the game-over hole and reaches the hundred.
        PropLevelCase{"straightToTheHundred",
                      5,
                      Wait(7) + CloseHelpCard() + Wait(0.5f) + LevelShot(LevelPull(0, 2.0)) + Wait(5) + Get(kScore),
                      {100}},
        // The crossed hole burns the score but makes the top hole rich when hit early: then the
        // straight shot at the top pays 100.
        PropLevelCase{"cancelPoints",
                      3,
                      Wait(7) + LevelShot(LevelPull(26, 1.0)) + Wait(7) + Get("#rejected:BaseHoleObject._type") +
                          Get(kScore) + LevelShot(LevelPull(0, 1.0)) + Wait(7) + Get(kScore),
                      {"_100pt", 0, 100}},
        // The pocket hole a straight shot passes: the magnet button pressed while the ball rises
        // pulls it over the lip; the same shot without the press scores nothing.
        PropLevelCase{"magnetButton",
                      6,
                      Wait(7) + LevelShot(kPocketShot) + Frames(40) + Tap("[2.0,0.2]") + Wait(4) + Get(kScore) +
                          Wait(3) + LevelShot(kPocketShot) + Wait(4) + Get(kScore),
                      {100, 100}},
        // The automatic magnet pulls for 1.5 s after every 1.5 s of rest: a shot timed to meet it,
        // and the same shot a second earlier, which it misses.
        PropLevelCase{
            "automaticMagnet", 7, Frames(480) + LevelShot(LevelPull(-10, 1.4)) + Wait(4) + Get(kScore), {100}},
        PropLevelCase{
            "automaticMagnetResting", 7, Frames(420) + LevelShot(LevelPull(-10, 1.4)) + Wait(4) + Get(kScore), {0}},
        // The gap's fire rests and burns in turn: the same straight shot goes through or is burnt.
        PropLevelCase{"fireResting", 8, Frames(450) + LevelShot("[0,-3.75]") + Wait(4) + Get(kScore), {100}},
        PropLevelCase{"fireBurning", 8, Frames(540) + LevelShot("[0,-3.75]") + Wait(4) + Get(kScore), {0}},
        // The room shut off up in the corner is reached through the teleport.
        PropLevelCase{"teleport", 9, Wait(7) + LevelShot(LevelPull(-24, 1.2)) + Wait(4) + Get(kScore), {100}},
        // The cage door: bounced off while shut; the switcher (and the 25 beyond it); in through it.
        PropLevelCase{"switcher",
                      10,
                      Wait(7) + LevelShot(LevelPull(0, 1.4)) + Wait(8) + Get(kScore) +
                          Get("#door:DoorsForSwitcher.activatedState") + LevelShot(LevelPull(-24, 1.4)) + Wait(8) +
                          Get(kScore) + Get("#door:DoorsForSwitcher.activatedState") + LevelShot(LevelPull(0, 1.4)) +
                          Wait(8) + Get(kScore),
                      {0, false, 25, true, 125}},
        // The pump in the gap: its left side, its right side off the deflector, then through the
        // wreck and up to the 50 beyond.
        PropLevelCase{"waterPump",
                      11,
                      Wait(7) + LevelShot(LevelPull(-10, 2.0)) + Wait(9) + Get("#pump:WaterpumpObject.objectState") +
                          LevelShot(LevelPull(-42, 2.0)) + Wait(9) + Get("#pump:WaterpumpObject.objectState") +
                          LevelShot(LevelPull(-18, 2.0)) + Wait(8) + Get(kScore),
                      {"LeftDestroyed", "AllDestroyed", 60}},
        // A hard shot anywhere first does not make the pump unbreakable: hard hits still break it.
        PropLevelCase{"waterPumpAfterAHardShot",
                      11,
                      Wait(7) + LevelShot(LevelPull(0, 2.0)) + Wait(9) + LevelShot(LevelPull(-10, 2.0)) + Wait(9) +
                          LevelShot(LevelPull(-44, 2.0)) + Wait(9) + Get("#pump:WaterpumpObject.objectState"),
                      {"AllDestroyed"}},
        // The crate in the gap: bounced off; the train tapped drives it away; through the gap, then
        // the clock runs out with the target reached.
        PropLevelCase{"train",
                      12,
                      Wait(7) + MoverShot("[0,-4.0]") + Wait(4) + Get(kScore) + Tap("[-1.75,0.95]") + Wait(4) +
                          MoverShot("[0,-4.0]") + Wait(4) + Get(kScore) + Wait(60) + Get(kScreen),
                      {0, 100, "LevelCompleteScreen"}},
        // The snail in the gap: carried down into the placing field, then the way is free.
        PropLevelCase{"snail",
                      13,
                      Wait(7) + MoverShot("[0,-4.0]") + Wait(4) + Get(kScore) + Wait(3) +
                          Drag({0.f, 1.3f}, {-1.6f, -0.2f}, 10) + Wait(1) +
                          Get("#snail:Mover_object.mouseDraggingSnail") + MoverShot("[0,-4.0]") + Wait(4) +
                          Get(kScore) + Wait(60) + Get(kScreen),
                      {0, false, 100, "LevelCompleteScreen"}},
        // The ball rolls past the glove; tapped as it passes, the box hand punches it into the room.
        PropLevelCase{"boxHand",
                      14,
                      Wait(7) + MoverShot("[0.45,-3.9]") + Wait(5) + Get(kScore) + Wait(4) + MoverShot("[0.45,-3.9]") +
                          Frames(50) + Tap("[-1.7,1.0]") + Wait(4) + Get(kScore) + Wait(60) + Get(kScreen),
                      {0, 100, "LevelCompleteScreen"}},
        // The wagon swiped along its rail brings its board over the catapult: the straight shot turns
        // into the pocket.
        PropLevelCase{"wagon",
                      15,
                      Wait(7) + MoverShot("[0,-4.0]") + Wait(4) + Get(kScore) + Wait(2) +
                          Drag({1.7f, 3.f}, {0.9f, 3.f}, 4) + Wait(2.5f) + MoverShot("[0,-4.0]") + Wait(4) +
                          Get(kScore) + Wait(60) + Get(kScreen),
                      {0, 100, "LevelCompleteScreen"}},
        // The lever drives the car out of the cup's mouth for a moment: a shot right after it gets in.
        PropLevelCase{"car",
                      16,
                      Wait(7) + MoverShot("[0,-4.0]") + Wait(4) + Get(kScore) + Wait(5) + Tap("[-1.7,-0.7]") +
                          Frames(2) + MoverShot("[0,-4.0]") + Wait(4) + Get(kScore) + Wait(60) + Get(kScreen),
                      {0, 100, "LevelCompleteScreen"}},
        // A rally between the two gloves in their channel makes the ball fast enough; the next shot,
        // straight into the ten, wins.
        PropLevelCase{"velocity",
                      17,
                      Frames(40) + Wait(6.5f) + MoverShot("[0.43,-3.89]") + Rally() + Wait(1) +
                          Get("#rules:GameConditions.IsWinVelocityLevel") + Wait(6) + MoverShot("[0,-4.0]") + Wait(3) +
                          Get(kScreen),
                      {true, "LevelCompleteScreen"}},
        // Shots into the pyramid, every hit 5 points (the second shot hits three times); then the 50
        // above it, the 25 twice and the pyramid once more.
        PropLevelCase{"pyramid",
                      BuildIndexOf("level_pyramid"),
                      Wait(7) + MoverShot("[0.382,-4.563]") + Wait(9) + Get(kScore) + MoverShot("[0.313,-4.575]") +
                          Wait(9) + Get(kScore) + MoverShot("[0.347,-4.570]") + Wait(9) + Get(kScore) +
                          MoverShot("[-0.592,-3.869]") + Wait(9) + MoverShot("[-0.700,-3.812]") + Wait(9) +
                          MoverShot("[0.347,-4.570]") + Wait(9) + Get(kScore) + Wait(60) + Get(kScreen),
                      {5, 15, 65, 165, "LevelCompleteScreen"}},
        // The lid of the hundred's cup bounces a straight shot back; the barrel, lit by a shot at it
        // (which drops on into the 50), blows the lid away 2.5 s later, and the same straight shot
        // goes in.
        PropLevelCase{"barrel",
                      BuildIndexOf("level_barrel"),
                      Wait(7) + MoverShot("[0,-4.0]") + Wait(9) + Get(kScore) + MoverShot("[0.749,-4.454]") +
                          Frames(60) + Get("#barrel:BarrelObject.ObjectPushed") + Wait(8) + Get(kScore) +
                          MoverShot("[0,-4.0]") + Wait(9) + Get(kScore) + Wait(60) + Get(kScreen),
                      {0, true, 55, 155, "LevelCompleteScreen"}},
        // The bush closes the hundred's cup: the straight shot ploughs through it into the hole; the
        // target reached, the bush's crystals come out, and each diagonal shot takes one on its way
        // into the 50 and the 25.
        PropLevelCase{"bush",
                      BuildIndexOf("level_bush"),
                      Wait(7) + Get("#bushCrystals.active") + MoverShot("[0,-4.0]") + Wait(9) + Get(kScore) +
                          Get("#bushCrystals.active") + MoverShot("[0.59,-3.98]") + Wait(9) + Get(kScore) +
                          MoverShot("[-0.59,-3.98]") + Wait(9) + Get(kScore) + Wait(60) + Get(kScreen),
                      {false, 100, true, 175, 225, "LevelCompleteScreen"}},
        // A shot into the tree shakes it and its three crystals fall below it; the straight shot takes
        // the middle one, the diagonal ones the others on their way into the 50 and the 25.
        PropLevelCase{"tree",
                      BuildIndexOf("level_tree"),
                      Wait(7) + MoverShot("[0,-4.0]") + Wait(9) + Get(kScore) + Get("#treeCrystals.active") +
                          MoverShot("[0,-4.0]") + Wait(9) + Get(kScore) + MoverShot("[0.55,-4.0]") + Wait(9) +
                          Get(kScore) + MoverShot("[-0.55,-4.0]") + Wait(9) + Get(kScore) + Wait(60) + Get(kScreen),
                      {0, true, 25, 100, 150, "LevelCompleteScreen"}},
        // A shot up to the right knocks the pump's left valve off, and the bush grows out of its water
        // with three crystals. Which crystals the next shots take depends on the bush's random throw,
        // so the win is left to the level's recorded solution.
        PropLevelCase{"pumpBush",
                      BuildIndexOf("level_pumpbush"),
                      Wait(7) + Get("#grownBush:AppearedBush.appeared") + MoverShot("[-0.5,-3.9]") + Wait(9) +
                          Get("#pump:WaterpumpObject.objectState") + Get("#grownBush:AppearedBush.appeared") +
                          Get("#bushCrystals.active"),
                      {false, "LeftDestroyed", true, true}},
        // A straight shot bounces between the spring pads for ever; the automatic magnet flies in
        // beside it and pulls the ball into the fifty.
        PropLevelCase{"automagnet",
                      BuildIndexOf("level_automagnet"),
                      Wait(7) + MoverShot("[0,-3.5]") + Wait(3) + Get(kScore) + Get(kAutoMagnetState) + Wait(7) +
                          Get(kAutoMagnetState) + Wait(8) + Get(kScore) + Wait(60) + Get(kScreen),
                      {0, "hide", "activative", 50, "LevelCompleteScreen"}},
        // The downdraught keeps a straight shot bouncing on the bottom pad, where no magnet comes by
        // itself; winding the electrofor summons it, and its strong pull takes the ball to the fifty.
        PropLevelCase{"electrofor",
                      BuildIndexOf("level_electrofor"),
                      Wait(7) + MoverShot("[0,-4.0]") + Wait(1.2f) + Get(kScore) + Get(kAutoMagnetState) +
                          WindElectrofor(40) + Get(kAutoMagnetState) + Wait(4) + Get(kScore) + Wait(90) + Get(kScreen),
                      {0, "hide", "activative", 50, "LevelCompleteScreen"}},
        // The plane hole offers the plane; a straight shot stops far below the hundred. The plane
        // button shows the slider, the slider let go in the middle arms the plane, and the same
        // straight shot, met by the plane flying down its column, is sped up into the hundred.
        PropLevelCase{"plane",
                      BuildIndexOf("level_plane"),
                      Wait(7) + MoverShot("[0.921,-4.162]") + Wait(5) + Get(kScore) + Get(kPlaneButton) +
                          MoverShot("[0,-4.5]") + Wait(8) + Get(kScore) + ScreenTap(67, 128) + Get(kPlaneSlider) +
                          ScreenTap(309, 78) + Get("#plane.active") + MoverShot("[0,-4.5]") + Wait(5) + Get(kScore) +
                          Wait(60) + Get(kScreen),
                      {10, true, 10, true, true, 110, "LevelCompleteScreen"}},
        // Two props together: the lid bounces the straight shot back; the barrel that blows it away
        // is shut in a room that only the hatch on the left leads to. Through the hatch the ball
        // drops onto the barrel, and once the lid is gone the straight shot goes in.
        PropLevelCase{"teleportToTheBarrel",
                      BuildIndexOf("level_combo"),
                      Wait(7) + MoverShot("[0,-4.0]") + Wait(9) + Get(kScore) + MoverShot("[0.727,-3.812]") +
                          Frames(150) + Get("#barrel:BarrelObject.ObjectPushed") + Wait(9) + Get(kScore) +
                          MoverShot("[0,-4.0]") + Wait(9) + Get(kScore) + Wait(60) + Get(kScreen),
                      {0, true, 5, 105, "LevelCompleteScreen"}},
        // The handle dragged up raises the columns, which turn the straight shot into the hundred;
        // dragged down, they sink and the same shot passes on to the fifty at the top.
        PropLevelCase{"gates",
                      BuildIndexOf("level_gates"),
                      Wait(7) + Drag({-1.9f, -1.2f}, {-1.9f, 0.f}, 6) + Frames(2) +
                          Get("#gateMid:ApearedGate.currentStateVal") + MoverShot("[0,-4.4]") + Wait(8) + Get(kScore) +
                          Drag({-1.9f, -1.2f}, {-1.9f, -2.4f}, 6) + Frames(2) +
                          Get("#gateLeft:ApearedGate.currentStateVal") + MoverShot("[0,-4.4]") + Wait(8) + Get(kScore) +
                          Wait(60) + Get(kScreen),
                      {0.0, 100, 1.0, 150, "LevelCompleteScreen"}},
        // The glove does not reach the ball by itself, which bounces back off it; the yellow button
        // pressed as the ball comes by makes it punch the ball into the room.
        PropLevelCase{"clickButton",
                      BuildIndexOf("level_click"),
                      Wait(7) + MoverShot("[-0.45,-3.9]") + Wait(10) + Get(kScore) + MoverShot("[-0.45,-3.9]") +
                          Frames(55) + Tap("[-1.85,-1.3]") + Wait(4) + Get(kScore) + Wait(60) + Get(kScreen),
                      {0, 100, "LevelCompleteScreen"}},
        // The workshop in its order: the button's punch first only knocks the ball against the
        // room's lid; the barrel, lit by a shot, blows the lid off; then the same punch sends the
        // ball into the room.
        PropLevelCase{"workshop",
                      BuildIndexOf("level_workshop"),
                      Wait(7) + MoverShot("[0.45,-3.9]") + Frames(57) + Tap("[-1.85,-1.3]") + Wait(8) + Get(kScore) +
                          MoverShot("[-0.75,-4.2]") + Wait(9) + Get(kScore) + MoverShot("[0.45,-3.9]") + Frames(57) +
                          Tap("[-1.85,-1.3]") + Wait(6) + Get(kScore) + Wait(60) + Get(kScreen),
                      {0, 5, 105, "LevelCompleteScreen"}}),
    [](const ::testing::TestParamInfo<PropLevelCase>& info) { return info.param.name; });

// The multi-ball level: two hits break the crate and free the pile, a straight shot into the pile
// knocks small balls into the top holes (which then show their real points), and a shot into the
// hundred, now that a small ball has made it one, wins.
TEST(ShippedLevelsPlayTest, TheMultiBallPileIsKnockedIntoTheHoles) {
  ShippedGame game;
  const std::string straight = "[0,-4.5]";
  std::string script = R"({"cmd":"load","scene":"level20"}
)" + Frames(40) + Wait(6.5f) +
                       MoverShot(straight) + Wait(7) + Get("#box.active") + MoverShot(straight) + Wait(8.5f) +
                       Get("#pile.active") + Get("#hole100:BaseHoleObject.currentHoletype") + MoverShot(straight) +
                       Wait(7) + Get("#hole100:BaseHoleObject.currentHoletype") + Get(kScore) +
                       MoverShot("[0.5,-4.2]") + Wait(7) + Get(kScore) + Wait(60) + Get(kScreen);
  bool allOk = false;
  std::vector<nlohmann::json> answers = game.Run(script, &allOk);
  EXPECT_TRUE(allOk);
  std::vector<nlohmann::json> values;
  for (auto& a : answers)
    if (a.contains("value")) values.push_back(a["value"]);
  EXPECT_EQ(values, (std::vector<nlohmann::json>{true, true, "random", "_100pt", 0, 100, "LevelCompleteScreen"}))
      << "the crate stands after one hit, the pile shows after two; the hundred counts once a small ball fell in";
}

// The pulling hole: a shot at the fifty while the hole pulls is drawn into it and the score is
// wiped; the same shot once the pull has ended scores, and the level is won.
TEST(ShippedLevelsPlayTest, TheBadHolePullsOnlyInItsPeriods) {
  const std::string atHundred = "[0.344,-4.063]";
  const std::string atFifty = "[-0.369,-4.057]";
  for (float wait : {5.f, 9.5f}) {
    SCOPED_TRACE("second shot after " + std::to_string(wait) + " s");
    ShippedGame game;
    std::string script = R"({"cmd":"load","scene":"level21"}
)" + Frames(40) + Wait(6.5f) +
                         MoverShot(atHundred) + Wait(wait) + Get("#badHole:BaseHoleObject.enableEffectorGameover") +
                         Get(kScore) + MoverShot(atFifty) + Wait(3) + Get(kScore) + Wait(55) + Get(kScreen);
    bool allOk = false;
    std::vector<nlohmann::json> answers = game.Run(script, &allOk);
    EXPECT_TRUE(allOk);
    std::vector<nlohmann::json> values;
    for (auto& a : answers)
      if (a.contains("value")) values.push_back(a["value"]);
    const bool pulling = wait < 6.f;
    EXPECT_EQ(values, (std::vector<nlohmann::json>{pulling, 100, pulling ? 0 : 150,
                                                   pulling ? "GameOverScreen" : "LevelCompleteScreen"}));
  }
}

}  // namespace
