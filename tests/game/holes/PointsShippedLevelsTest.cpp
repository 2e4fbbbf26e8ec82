#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/holes/FireworksLevelFinishStatic.h"
#include "game/menus/BaseHudMenu.h"
#include "support/ShippedGame.h"

namespace {

using nlohmann::json;

/// Runner lines of one shot from the catapult, pulled back to the world point, then some seconds.
std::string PointsShot(const std::string& pull, float seconds) {
  return R"({"cmd":"pointer","action":"down","world":[0,-2.4]}
{"cmd":"frames","n":5}
{"cmd":"pointer","action":"move","world":)" +
         pull + R"(}
{"cmd":"frames","n":10}
{"cmd":"pointer","action":"up","world":)" +
         pull + R"(}
{"cmd":"seconds","t":)" +
         std::to_string(seconds) + "}\n";
}

/// The sound keys of a "sounds" answer.
std::vector<std::string> Keys(const json& answer) {
  std::vector<std::string> keys;
  for (auto& entry : answer["played"]) keys.push_back(entry["key"]);
  return keys;
}

int Count(const std::vector<std::string>& keys, const std::string& key) {
  return static_cast<int>(std::count(keys.begin(), keys.end(), key));
}

class PointsShippedLevelsTest : public ::testing::Test {};

// In the fourth level a shot to the left passes two crystals, one to the far left bounces off a
// bumper; each award floats up where it was earned.
TEST_F(PointsShippedLevelsTest, CrystalsAndBumpersOfTheFourthLevelPayWhenTheBallReachesThem) {
  ShippedGame game;
  std::string script = R"({"cmd":"load","index":4}
{"cmd":"seconds","t":6.5}
{"cmd":"get","path":"#rules:GameConditions.levelPointsTargetReachDebug"}
{"cmd":"sounds"}
)" + PointsShot("[0.671,-3.395]", 0.9f) +
                       R"({"cmd":"find","type":"PopupPointsText"}
{"cmd":"seconds","t":9}
{"cmd":"get","path":"#manager:PlayerStats.currScore"}
{"cmd":"find","type":"PointsObject"}
{"cmd":"sounds"}
)" + PointsShot("[0.863,-3.234]", 6.f) +
                       R"({"cmd":"get","path":"#manager:PlayerStats.currScore"}
{"cmd":"sounds"}
)";
  bool allOk = false;
  std::vector<json> a = game.Run(script, &allOk);
  ASSERT_TRUE(allOk);
  ASSERT_EQ(a.size(), 23u);
  EXPECT_EQ(a[2]["value"], 75) << "three crystals of 25";
  EXPECT_EQ(a[10]["paths"].size(), 1u) << "one award shown while the ball flies on";
  EXPECT_EQ(a[12]["value"], 50) << "two crystals on the way";
  EXPECT_EQ(a[13]["paths"], json::array({"#crystal2"}));
  EXPECT_EQ(Count(Keys(a[14]), "ponitsCrystall"), 2);
  EXPECT_EQ(a[21]["value"], 55) << "one bumper hit";
  EXPECT_EQ(Count(Keys(a[22]), "beep"), 1);
}

// The fourth level is still won: the 50 hole reaches the target, then a finishing hole ends it
// with the fireworks shown over the view.
TEST_F(PointsShippedLevelsTest, TheFourthLevelIsStillWonAndTheFireworksShow) {
  ShippedGame game;
  std::string script = R"({"cmd":"load","index":4}
{"cmd":"seconds","t":6.5}
)" + PointsShot("[0,-3.5]", 5.f) +
                       PointsShot("[0.636,-3.418]", 8.f) +
                       R"({"cmd":"get","path":"#menu:GameMenu.CurrentMenuState"}
{"cmd":"get","path":"FireworksLevelFinishStatic::instance.gameObject.active"}
{"cmd":"get","path":"FireworksLevelFinishStatic::instance.gameObject.name"}
{"cmd":"get","path":"BaseHudMenu::PopupPointsStatic.active"}
)";
  bool allOk = false;
  std::vector<json> a = game.Run(script, &allOk);
  ASSERT_EQ(a.size(), 18u);
  EXPECT_EQ(a[14]["value"], "LevelCompleteScreen");
  EXPECT_EQ(a[15]["value"], true);
  EXPECT_EQ(a[16]["value"], "Fireworks");
  EXPECT_EQ(a[17]["value"], false) << "the pop-up template, kept and hidden";
}

}  // namespace
