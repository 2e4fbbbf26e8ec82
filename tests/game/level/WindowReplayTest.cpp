#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "TestPaths.h"
#include "engine/app/Replay.h"
#include "support/RunBinary.h"

namespace {
namespace fs = std::filesystem;

// Level 1 played in a real window under a virtual X server: the ball pressed, pulled and let go
// by X pointer events after the intro, at the frame times the machine happens to give. Played back
// headless, the recording reaches the very state the window ended in.
TEST(WindowReplayTest, ARunRecordedInAWindowPlaysBackHeadlessToTheSameHash) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "needs xvfb-run and xdotool";
  const fs::path dir = fs::path(::testing::TempDir()) / ("window_replay_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path replay = dir / "window.json", script = dir / "play.sh", shown = dir / "shown";
  // The game runs until it is asked to quit (SDL turns the signal into a quit event).
  // Under the sanitizers the window's libraries (D-Bus, modules the X and GL libraries load and
  // unload) leave allocations behind at exit that are not the game's: leaks are checked headless.
  std::ofstream(script) << "set -e\n"
                        << "ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\" SDL_VIDEODRIVER=x11 " << HOLESHOT_BINARY
                        << " --level 1 --record " << replay << " --data-dir " << (dir / "data") << " 2>/dev/null &\n"
                        << "game=$!\n"
                        << "window=$(xdotool search --sync --onlyvisible --name '^Holeshot$' | head -1)\n"
                        << "touch " << shown << "\n"
                        << "sleep 7\n"
                        << "xdotool mousemove --window \"$window\" 270 711 mousedown 1\n"
                        << "sleep 0.25\n"
                        << "xdotool mousemove --window \"$window\" 300 813\n"
                        << "sleep 0.3\n"
                        << "xdotool mouseup 1\n"
                        // A slow build (the sanitizers, a busy machine) still reads the release.
                        << "sleep 3\n"
                        << "kill -TERM $game\n"
                        << "wait $game\n";
  const std::string command =
      "timeout 60 xvfb-run -a -s '-screen 0 1280x1024x24' bash " + script.string() + " >/dev/null 2>&1";
  const int code = std::system(command.c_str());
  if (!fs::exists(shown)) GTEST_SKIP() << "no X server could be started";
  ASSERT_EQ(code, 0) << command;

  Replay recorded;
  std::string error;
  ASSERT_TRUE(Replay::Load(replay, recorded, error)) << error;
  EXPECT_GT(recorded.frames(), 60);
  EXPECT_TRUE(std::any_of(recorded.events.begin(), recorded.events.end(), [](const ReplayEvent& e) {
    return e.kind == ReplayEvent::Kind::Input && e.input.kind == InputEvent::Kind::Pointer &&
           e.input.action == InputEvent::Action::Down;
  })) << "the X pointer reached the game";
  EXPECT_FALSE(std::all_of(recorded.frameTimes.begin(), recorded.frameTimes.end(), [&](float dt) {
    return dt == recorded.frameTimes.front();
  })) << "real frame times vary";
  BinaryResult played = RunHoleshot("replay " + replay.string() + " --data-dir " + (dir / "data").string());
  ASSERT_EQ(played.exitCode, 0);
  ASSERT_FALSE(played.lines.empty());
  nlohmann::json outcome = nlohmann::json::parse(played.lines.back());
  EXPECT_EQ(outcome["hash"], recorded.outcome["hash"]);
  EXPECT_EQ(outcome["score"], recorded.outcome["score"]);
  fs::remove_all(dir);
}

}  // namespace
