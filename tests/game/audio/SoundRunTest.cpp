/*
 * Runs the built game as a separate process and judges it by its answers and by the sound it
 * wrote. Run() writes the commands to a script, starts the binary with audio capture on and
 * collects one JSON answer per command. Peak() then measures the captured WAV file, so a test can
 * tell silence from sound at the times the game reported.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "TestPaths.h"

namespace {
namespace fs = std::filesystem;
using nlohmann::json;

// The real binary and the real content: a scene with a sound collection, the effects scene loaded
// on top by name, an effect and the play music, listened to through a capture file.
class SoundRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folders.
    dir = fs::temp_directory_path() / ("holeshot-soundrun-" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  std::vector<json> Run(const std::vector<std::string>& commands) {
    fs::path script = dir / "script.jsonl";
    std::ofstream out(script);
    for (auto& c : commands) out << c << '\n';
    // Closing flushes the script to disk; without it the child process could read a partial file.
    out.close();
    // The quotes keep paths with blanks in one piece. Standard error is dropped, so the pipe
    // carries just what the game prints on standard output.
    std::string cmd = "HOLESHOT_AUDIO_CAPTURE='" + (dir / "run.wav").string() + "' '" HOLESHOT_BINARY "' run '" +
                      script.string() + "' --data-dir '" + (dir / "data").string() + "' 2>/dev/null";
    std::vector<json> answers;
    FILE* pipe = popen(cmd.c_str(), "r");
    // A line has to fit this buffer, as fgets would hand over a longer one in pieces.
    char line[1 << 16];
    while (pipe && std::fgets(line, sizeof line, pipe)) answers.push_back(json::parse(line, nullptr, false));
    if (pipe) pclose(pipe);
    return answers;
  }
  // Loudest sample between two times of the capture, 0..1.
  float Peak(double from, double to) const {
    std::ifstream in(dir / "run.wav", std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    // Skips the 44-byte WAV header, then counts 4 bytes per frame: two channels of 16 bits at
    // 44100 Hz. For 0.5 s that is 44 + 4 * 22050 = 88244.
    std::size_t first = 44 + 4 * static_cast<std::size_t>(from * 44100),
                last = 44 + 4 * static_cast<std::size_t>(to * 44100);
    int peak = 0;
    // Steps through both channels, one 16-bit sample at a time. The end is capped at the file
    // size, so a range beyond the recording gives 0.
    for (std::size_t i = first; i + 1 < std::min(last, bytes.size()); i += 2) {
      std::int16_t s;
      // Copying avoids a read through a misaligned pointer.
      std::memcpy(&s, &bytes[i], 2);
      peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    return static_cast<float>(peak) / 32768.f;
  }
  fs::path dir;
};

TEST_F(SoundRunTest, EffectsAndMusicSoundWhenTheyAreAskedFor) {
  std::string level =
      (fs::path(HOLESHOT_TEST_FIXTURES).parent_path() / "game/audio/content/scenes/level.json").string();
  auto answers = Run({
      R"({"cmd":"load","scene":")" + level + R"("})",
      R"({"cmd":"call","path":"MultipleSndObjLoader","method":"LoadSndCollection","args":[]})",
      R"({"cmd":"seconds","t":0.5})",
      R"({"cmd":"call","path":"#sound:AudioCollection","method":"play","args":["find",false]})",
      R"({"cmd":"seconds","t":1.5})",
      R"({"cmd":"call","path":"#sound:AudioCollection","method":"playBGM","args":["Hopscotch"]})",
      R"({"cmd":"seconds","t":1})",
      R"({"cmd":"sounds"})",
  });
  // One answer per command. The assertion stops the test before back() and the indexes below are
  // used on a shorter list.
  ASSERT_EQ(answers.size(), 8u);
  for (auto& a : answers) EXPECT_EQ(a.value("ok", false), true) << a.dump();
  json played = answers.back()["played"];
  ASSERT_EQ(played.size(), 2u) << played.dump();
  EXPECT_EQ(played[0]["key"], "find");
  EXPECT_EQ(played[0]["clip"], "find.v1");
  EXPECT_EQ(played[1]["key"], "Hopscotch");
  EXPECT_EQ(played[1]["loop"], true);
  double chime = played[0]["time"].get<double>(), music = played[1]["time"].get<double>();
  // The script lets 1.5 s pass between the two calls, and the music starts at once because its
  // clip is already merged.
  EXPECT_NEAR(music - chime, 1.5, 0.1);

  EXPECT_LT(Peak(0.0, chime), 0.001f) << "silence before the chime";
  // The reported times and the capture share one clock, so they can be used directly as limits.
  EXPECT_GT(Peak(chime, chime + 0.3), 0.3f);
  EXPECT_LT(Peak(chime + 1.1, music), 0.001f) << "the chime has rung out";
  // The window stays inside the last second of the script, after the music has had 0.2 s to come
  // in.
  EXPECT_GT(Peak(music + 0.2, music + 0.9), 0.1f) << "the music plays, at the default half volume";
}

// A fresh launch of the shipped game: the main menu's music plays and its first button click is
// heard, before any level has loaded the effects scene.
TEST_F(SoundRunTest, TheMainMenuSoundsFromTheFirstLaunch) {
  auto a = Run({
      R"({"cmd":"load","index":0})",
      R"({"cmd":"frames","n":30})",
      R"({"cmd":"sounds"})",
      R"({"cmd":"call","path":"#play:Button","method":"Press","args":[]})",
      R"({"cmd":"frames","n":2})",
      R"({"cmd":"sounds"})",
      R"({"cmd":"get","path":"#menu:GameMenu.CurrentMenuState"})",
  });
  ASSERT_EQ(a.size(), 7u);
  auto keys = [](const json& answer) {
    std::vector<std::string> out;
    for (auto& entry : answer["played"]) out.push_back(entry["key"]);
    return out;
  };
  // Indexes follow the command order: a[2] is the first "sounds" answer, a[5] the second. The
  // second no longer lists the music, since asking empties the list.
  EXPECT_EQ(keys(a[2]), std::vector<std::string>{"Squirrelling(slapstick)"}) << a[2].dump();
  EXPECT_EQ(keys(a[5]), std::vector<std::string>{"Click1"}) << "the first click is heard";
  EXPECT_EQ(a[6]["value"], "LevelSelectScreen");
}

}  // namespace
