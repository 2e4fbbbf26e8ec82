/*
 * Plays whole advertising sequences through the holeshot program itself, by feeding it JSON
 * commands one per line and reading one JSON answer per command. Run puts a fixed prelude before
 * the test's commands and removes the prelude's answers, so a[i] answers command i of the test's
 * own list. Inserting or removing a command therefore shifts the later indexes. The waits are
 * chosen around the shipped load delay and video length, so changing those settings can break the
 * expectations.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "support/RunBinary.h"

namespace {
namespace fs = std::filesystem;
using nlohmann::json;

/// The shipped overlay and settings, driven through the scenario runner in a scene with the level
/// driver, its menu and the advertising module. The menu sits on the pause screen, where a video
/// taking over the screen leaves the game.
class AdsRunTest : public ::testing::Test {
 protected:
  // Sends four prelude commands (load the scene, run a frame, go to the pause screen, read the
  // log), then the given ones, and returns the answers to the given ones.
  std::vector<json> Run(const std::vector<std::string>& commands) {
    std::string scene =
        (fs::path(HOLESHOT_TEST_FIXTURES).parent_path() / "game/ads/content/scenes/ads_continue.json").string();
    std::string input = R"({"cmd":"load","scene":")" + scene + "\"}\n" +
                        R"({"cmd":"frames","n":1})"
                        "\n" +
                        R"({"cmd":"call","path":"@GameMenu","method":"changeDisplayState","args":["GamePausedScreen"]})"
                        "\n" +
                        R"({"cmd":"log"})"
                        "\n";
    for (auto& c : commands) input += c + "\n";
    // The process id keeps saved data apart from that of other test processes; several runs within
    // one test process share the folder.
    std::string args = std::string("run - --content ") + HOLESHOT_CONTENT_DIR + " --data-dir " + ::testing::TempDir() +
                       "holeshot-ads-" + std::to_string(getpid());
    BinaryResult result = RunHoleshot(args, input);
    std::vector<json> answers;
    for (auto& line : result.lines) answers.push_back(json::parse(line));
    // An EXPECT rather than an ASSERT, because ASSERT cannot be used in a function that returns a
    // value. A shortfall means the program stopped before answering everything.
    EXPECT_EQ(answers.size(), 4 + commands.size());
    // An answer without "ok" counts as a failure too, and the dump shows which command was
    // refused.
    for (auto& a : answers) EXPECT_TRUE(a.value("ok", false)) << a.dump();
    // With four answers or fewer nothing is cut, and the size check in the calling test then
    // fails, since each test expects at least six.
    if (answers.size() > 4) answers.erase(answers.begin(), answers.begin() + 4);
    return answers;
  }
};

// The video is loaded first and then shown. After 0.6 + 3.5 = 4.1 seconds it is still running, and
// after 2 more, 6.1 in all, it has ended, so the shipped length has to lie between these two.
TEST_F(AdsRunTest, ALoadedVideoWatchedToTheEndReturnsToTheHud) {
  auto a = Run({
      R"({"cmd":"call","path":"@AdsModule","method":"LoadAd","args":[]})",
      R"({"cmd":"seconds","t":0.6})",
      R"({"cmd":"call","path":"@AdsModule","method":"ShowRewardVideo","args":[]})",
      R"({"cmd":"seconds","t":0.6})",
      R"({"cmd":"find","type":"AdOverlay"})",
      R"({"cmd":"get","path":"@AdsModule.reward_progress"})",
      R"({"cmd":"seconds","t":3.5})",
      R"({"cmd":"get","path":"@GameMenu.CurrentMenuState"})",
      R"({"cmd":"seconds","t":2})",
      R"({"cmd":"get","path":"@GameMenu.CurrentMenuState"})",
      R"({"cmd":"find","type":"AdOverlay"})",
      R"({"cmd":"get","path":"@AdsModule.reward_status"})",
      R"({"cmd":"log"})",
  });
  // Stops the test here on a mismatch, because the indexes below would otherwise reach past the
  // end.
  ASSERT_EQ(a.size(), 13u);
  EXPECT_EQ(a[4]["paths"].size(), 1u) << "the overlay is on screen";
  EXPECT_EQ(a[5]["value"], true);
  EXPECT_EQ(a[7]["value"], "GamePausedScreen") << "still watching";
  EXPECT_EQ(a[9]["value"], "hudScreen");
  EXPECT_TRUE(a[10]["paths"].empty());
  EXPECT_EQ(a[11]["value"], true);
  const std::string unit = "holeshot-local-rewarded";
  std::vector<std::string> adLines;
  // Keeps lines that contain " Ad" or begin with "Ad": "Loading Ad: ..." passes by the first test,
  // "Ad Loaded: ..." by the second, where rfind with position 0 matches at the start only.
  for (auto& line : a[12]["lines"])
    if (line.get<std::string>().find(" Ad") != std::string::npos || line.get<std::string>().rfind("Ad", 0) == 0)
      adLines.push_back(line);
  // The first pair comes from LoadAd, the second from the request made after the reward; that one
  // also finishes within the last 2 seconds.
  EXPECT_EQ(adLines, (std::vector<std::string>{"Loading Ad: " + unit, "Ad Loaded: " + unit, "Loading Ad: " + unit,
                                               "Ad Loaded: " + unit}))
      << "the next video loads after a reward";
}

// Accepting a continue resumes play and the video comes up over it: the level's clock stands
// still behind the video and runs on once it is over, closed early or watched.
TEST_F(AdsRunTest, TheLevelClockStandsStillWhileTheVideoIsUp) {
  // Each pass starts a new program, so the second does not inherit the menu or video state of the
  // first.
  for (bool watch : {true, false}) {
    SCOPED_TRACE(watch ? "watched" : "closed early");
    std::vector<std::string> script = {
        R"({"cmd":"call","path":"@AdsModule","method":"LoadAd","args":[]})",
        R"({"cmd":"seconds","t":0.6})",
        R"({"cmd":"call","path":"@GameMenu","method":"HudContainer","args":[]})",
        R"({"cmd":"call","path":"@AdsModule","method":"ShowRewardVideo","args":[]})",
        R"({"cmd":"frames","n":2})",
        R"({"cmd":"get","path":"@PlayerStats.time"})",
        R"({"cmd":"seconds","t":3})",
        R"({"cmd":"get","path":"@PlayerStats.time"})",
        R"({"cmd":"find","type":"AdOverlay"})",
    };
    // Either branch adds exactly one command, which keeps the indexes below the same for both.
    // When watching, 3 + 2.5 = 5.5 seconds and a few frames are enough to reach the end.
    if (watch)
      script.push_back(R"({"cmd":"seconds","t":2.5})");
    else
      script.push_back(R"({"cmd":"call","path":"@AdOverlay","method":"Close","args":[]})");
    script.push_back(R"({"cmd":"frames","n":3})");
    script.push_back(R"({"cmd":"find","type":"AdOverlay"})");
    script.push_back(R"({"cmd":"seconds","t":1})");
    script.push_back(R"({"cmd":"get","path":"@PlayerStats.time"})");
    script.push_back(R"({"cmd":"get","path":"@GameMenu.gameActive"})");
    auto a = Run(script);
    ASSERT_EQ(a.size(), 15u);
    EXPECT_EQ(a[8]["paths"].size(), 1u) << "the video is up";
    // Index 5 was read two frames after the show and index 7 three seconds later, so a clock that
    // ran behind the video would differ by about 3.
    EXPECT_FLOAT_EQ(a[7]["value"].get<float>(), a[5]["value"].get<float>()) << "no game time behind the video";
    EXPECT_TRUE(a[11]["paths"].empty()) << "the video is over";
    // One second of play passes between closing and this reading; the bound of 0.9 leaves room for
    // frame rounding.
    EXPECT_GT(a[13]["value"].get<float>(), a[7]["value"].get<float>() + 0.9f) << "the clock runs on";
    EXPECT_EQ(a[14]["value"], true);
  }
}

// Nothing is loaded before the request, so the first 0.6 seconds cover the load and the start of
// the show. The next 6 reach the end of the video: the reward is recorded, yet the menu stays
// where it was.
TEST_F(AdsRunTest, AVideoLoadedOnRequestPlaysWithoutEffect) {
  auto a = Run({
      R"({"cmd":"call","path":"@AdsModule","method":"ShowRewardVideo","args":[]})",
      R"({"cmd":"seconds","t":0.6})",
      R"({"cmd":"find","type":"AdOverlay"})",
      R"({"cmd":"seconds","t":6})",
      R"({"cmd":"get","path":"@AdsModule.reward_status"})",
      R"({"cmd":"get","path":"@GameMenu.CurrentMenuState"})",
  });
  ASSERT_EQ(a.size(), 6u);
  EXPECT_EQ(a[2]["paths"].size(), 1u) << "shown once loaded";
  EXPECT_EQ(a[4]["value"], true);
  EXPECT_EQ(a[5]["value"], "GamePausedScreen") << "the watcher ended when the continue found nothing loaded";
}

// The button centre lies 18 + 32 = 50 in from both edges of the panel, so the click at (450, 780)
// puts the panel's corner at (500, 830), with y growing upwards. Moving the panel or the button
// means changing both pointer commands. The 6 seconds after closing outlast the video, which shows
// that no late reward reaches the menu.
TEST_F(AdsRunTest, ClosingEarlyWithTheCloseButtonLeavesTheGameAsItIs) {
  // The close button's centre on the 540 x 960 screen: the panel's top-right corner, 18 + 32 in.
  auto a = Run({
      R"({"cmd":"call","path":"@AdsModule","method":"ShowRewardVideo","args":[]})",
      R"({"cmd":"seconds","t":1.5})",
      R"({"cmd":"pointer","action":"down","screen":[450,780]})",
      R"({"cmd":"pointer","action":"up","screen":[450,780]})",
      R"({"cmd":"frames","n":2})",
      R"({"cmd":"find","type":"AdOverlay"})",
      R"({"cmd":"get","path":"@AdsModule.reward_progress"})",
      R"({"cmd":"get","path":"@AdsModule.reward_status"})",
      R"({"cmd":"seconds","t":6})",
      R"({"cmd":"get","path":"@GameMenu.CurrentMenuState"})",
  });
  ASSERT_EQ(a.size(), 10u);
  EXPECT_TRUE(a[5]["paths"].empty()) << "closed";
  EXPECT_EQ(a[6]["value"], false);
  EXPECT_EQ(a[7]["value"], false);
  EXPECT_EQ(a[9]["value"], "GamePausedScreen");
}

}  // namespace
