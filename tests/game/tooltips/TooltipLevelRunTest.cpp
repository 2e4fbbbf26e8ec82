#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectPaths.h"
#include "engine/ui/Text.h"
#include "game/menus/GameMenu.h"
#include "game/tooltips/ToolTipManager.h"
#include "game/tooltips/tooltipEvent.h"
#include "support/RunBinary.h"
#include "support/ShippedGame.h"

namespace {

/// Runner lines of the level's pocket shot: the ball rises past the magnet.
std::string PocketShot() {
  return R"({"cmd":"pointer","action":"down","world":[0,-2.4]}
{"cmd":"frames","n":5}
{"cmd":"pointer","action":"move","world":[0.146,-3.792]}
{"cmd":"frames","n":10}
{"cmd":"pointer","action":"up","world":[0.146,-3.792]}
)";
}

/// The bubble's text while it is shown, else "".
std::string Bubble() {
  ToolTipManager* manager = ToolTipManager::instance();
  if (!manager || !manager->SmallTooltipObj->activeSelf()) return "";
  std::string s = manager->SmallTooltipTextRect->GetComponent<Text>()->text;
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The magnet level, played in English: its opening hint comes and goes, then the magnet's bubble
// appears as the ball first reaches the magnet and goes seven seconds later; the next ball past the
// magnet brings no second bubble.
TEST(TooltipLevelRunTest, TheMagnetsBubbleGreetsTheBallOnceInTheChosenLanguage) {
  ShippedGame game;
  bool ok = false;
  game.Run(R"({"cmd":"load","index":6}
{"cmd":"frames","n":3}
{"cmd":"call","path":"#menu:LanguageSelector","method":"changeToEnglish","args":[]}
)",
           &ok);
  ASSERT_TRUE(ok);
  auto* magnetTip = ObjectPaths::FindById("tipMagnet")->GetComponent<tooltipEvent>();
  auto* opening = ObjectPaths::FindById("tipStart")->GetComponent<tooltipEvent>();
  ASSERT_EQ(magnetTip->TipText.size(), 2u);
  const std::string english = magnetTip->TipText[1]->text;

  game.SecondsClosingHelpCards(8.f);
  EXPECT_EQ(Bubble(), opening->TipText[1]->text) << "the level opens with what to do";
  game.SecondsClosingHelpCards(7.f);
  EXPECT_EQ(Bubble(), "");

  game.Run(PocketShot(), &ok);
  int shownFrames = 0, framesToShow = -1;
  float ballHeightAtShow = 0.f;
  for (int frame = 0; frame < 60 * 10; ++frame) {
    game.engine.Frame(1.f / 60.f);
    if (Bubble() != english) continue;
    if (framesToShow < 0) {
      framesToShow = frame;
      ballHeightAtShow = ObjectPaths::FindById("ball")->transform().position().y;
    }
    ++shownFrames;
  }
  ASSERT_GE(framesToShow, 0) << "the magnet's bubble appeared";
  EXPECT_GT(ballHeightAtShow, 0.8f) << "as the ball reached the magnet, not before";
  EXPECT_NEAR(shownFrames / 60.f, 7.f, 0.05f);

  game.SecondsClosingHelpCards(2.f);
  game.Run(PocketShot(), &ok);
  for (int frame = 0; frame < 60 * 6; ++frame) {
    game.engine.Frame(1.f / 60.f);
    ASSERT_EQ(Bubble(), "") << "no event shows twice in one attempt";
  }
}

// Help switched off in the options stays off in the next run of the game: the magnet level then
// shows no bubble, neither its opening hint nor the magnet's, and no help picture.
TEST(TooltipLevelRunTest, HelpSwitchedOffInTheOptionsStaysOffAfterARestart) {
  namespace fs = std::filesystem;
  fs::path dir = fs::path(::testing::TempDir()) / ("holeshot-tooltips-run-" + std::to_string(getpid()));
  fs::remove_all(dir);
  const std::string args = "run - --data-dir " + dir.string();
  BinaryResult first = RunHoleshot(args, R"({"cmd":"load","index":0}
{"cmd":"seconds","t":1}
{"cmd":"call","path":"#menu:GameMenu","method":"OptionsContainer","args":[]}
{"cmd":"frames","n":2}
{"cmd":"call","path":"#toggleTooltips:Toggle","method":"SetIsOn","args":[false]}
{"cmd":"call","path":"PlayerPrefsHook","method":"Save","args":[]}
)");
  ASSERT_EQ(first.exitCode, 0);

  std::string script = R"({"cmd":"load","index":6}
{"cmd":"seconds","t":15}
{"cmd":"get","path":"#menu:GameMenu.allow_toltips"}
{"cmd":"get","path":"@ToolTipManager.tooltipcounter"}
)" + PocketShot();
  for (int i = 0; i < 8; ++i)
    script += R"({"cmd":"frames","n":30}
{"cmd":"get","path":"@ToolTipManager.tooltipShowed"}
{"cmd":"get","path":"#gfxMagnet.active"}
)";
  BinaryResult second = RunHoleshot(args, script);
  ASSERT_EQ(second.exitCode, 0);
  std::vector<nlohmann::json> values;
  for (const std::string& line : second.lines) {
    nlohmann::json answer = nlohmann::json::parse(line, nullptr, false);
    if (answer.contains("value")) values.push_back(answer["value"]);
  }
  ASSERT_EQ(values.size(), 18u);
  EXPECT_EQ(values[0], false) << "the stored choice";
  EXPECT_EQ(values[1], 0) << "nothing was shown";
  for (std::size_t i = 2; i < values.size(); i += 2) {
    EXPECT_EQ(values[i], false);
    EXPECT_EQ(values[i + 1], false) << "the help picture removed itself";
  }
  fs::remove_all(dir);
}

}  // namespace
