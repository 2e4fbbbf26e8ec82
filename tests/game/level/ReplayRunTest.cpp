#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "TestPaths.h"
#include "engine/app/Replay.h"
#include "support/RunBinary.h"

namespace {
using nlohmann::json;

std::string Temp(const std::string& name) {
  return ::testing::TempDir() + "replay_" + std::to_string(getpid()) + "_" + name;
}

/// The last line that is a JSON object: the outcome line of a replay.
json Outcome(const BinaryResult& r) {
  for (auto it = r.lines.rbegin(); it != r.lines.rend(); ++it) {
    json j = json::parse(*it, nullptr, false);
    if (j.is_object()) return j;
  }
  return json();
}
bool Says(const BinaryResult& r, const std::string& text) {
  for (const std::string& line : r.lines)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

// Level 1: a shot after the intro, played at two frame times (the second one longer); the run
// ends with the ball in flight, where the state shows every difference of the shot.
const std::string kScript = R"({"cmd":"load","index":1}
{"cmd":"seconds","t":6.5}
{"cmd":"pointer","action":"down","world":[0,-2.4]}
{"cmd":"frames","n":3}
{"cmd":"pointer","action":"move","world":[0.3,-3.5]}
{"cmd":"dt","value":0.02}
{"cmd":"frames","n":10}
{"cmd":"pointer","action":"up","world":[0.3,-3.5]}
{"cmd":"seconds","t":0.4}
{"cmd":"dt","value":0.016666668}
{"cmd":"seconds","t":0.5}
)";

class ReplayRunTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    file = Temp("recorded.json");
    BinaryResult r = RunHoleshot("run - --record " + file, kScript);
    ASSERT_EQ(r.exitCode, 0);
    std::string error;
    ASSERT_TRUE(Replay::Load(file, recorded, error)) << error;
  }
  static BinaryResult Play(const std::string& replayFile, const std::string& more = "") {
    return RunHoleshot("replay " + replayFile + more, "", "", true);
  }
  static inline std::string file;
  static inline Replay recorded;
};

// A scripted run recorded headless plays back to the outcome it ended with, state hash and all,
// and does so every time.
TEST_F(ReplayRunTest, PlaysBackToTheRecordedOutcomeEveryTime) {
  ASSERT_TRUE(recorded.outcome.is_object());
  EXPECT_EQ(recorded.start.loadIndex, 1);
  EXPECT_GT(recorded.frames(), 400);
  EXPECT_GE(recorded.events.size(), 3u) << "press, pull and release";
  EXPECT_NE(std::find(recorded.frameTimes.begin(), recorded.frameTimes.end(), 0.02f), recorded.frameTimes.end());
  json first = Outcome(Play(file));
  json second = Outcome(Play(file));
  EXPECT_EQ(first["scene"], "level01");
  EXPECT_EQ(first["result"], "playing");
  EXPECT_EQ(first["frames"], recorded.frames());
  for (const char* key : {"hash", "score", "timeLeft", "result"}) {
    EXPECT_EQ(first[key], recorded.outcome[key]) << key;
    EXPECT_EQ(second[key], first[key]) << key;
  }
}

// The ball pulled back a pixel elsewhere gives another state.
TEST_F(ReplayRunTest, OneChangedInputChangesTheHash) {
  Replay changed = recorded;
  auto pull = std::find_if(changed.events.begin(), changed.events.end(), [](const ReplayEvent& e) {
    return e.kind == ReplayEvent::Kind::Input && e.input.action == InputEvent::Action::Move;
  });
  ASSERT_NE(pull, changed.events.end());
  pull->input.position.x += 1.f;
  std::string error, other = Temp("changed.json");
  ASSERT_TRUE(changed.Save(other, error)) << error;
  json outcome = Outcome(Play(other));
  EXPECT_EQ(outcome["frames"], recorded.frames());
  EXPECT_NE(outcome["hash"], recorded.outcome["hash"]);
}

// --check passes only a won level: this run is still being played.
TEST_F(ReplayRunTest, CheckFailsALevelNotWon) {
  BinaryResult r = Play(file, " --check");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(Outcome(r)["result"], "playing");
}

struct StaleCase {
  const char* name;
  void (*stale)(Replay&);
  const char* warning;
  friend void PrintTo(const StaleCase& c, std::ostream* os) { *os << c.name; }
};

class ReplayStaleTest : public ReplayRunTest, public ::testing::WithParamInterface<StaleCase> {};

// A replay of another version or other content still plays, with a warning that says why it may
// play otherwise.
TEST_P(ReplayStaleTest, PlaysWithAWarning) {
  Replay stale = recorded;
  GetParam().stale(stale);
  std::string error, other = Temp(std::string(GetParam().name) + ".json");
  ASSERT_TRUE(stale.Save(other, error)) << error;
  BinaryResult r = Play(other);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_TRUE(Says(r, GetParam().warning)) << GetParam().warning;
  EXPECT_EQ(Outcome(r)["hash"], recorded.outcome["hash"]);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplayStaleTest,
    ::testing::Values(StaleCase{"content", [](Replay& r) { r.content = "fnv1a64:0000000000000000"; },
                                "warning: recorded with other content (fnv1a64:0000000000000000"},
                      StaleCase{"version", [](Replay& r) { r.game = "0.0.9"; }, "warning: recorded by Holeshot 0.0.9"}),
    [](const ::testing::TestParamInfo<StaleCase>& info) { return info.param.name; });

// A file cut short or with a bad field is refused by name and line; nothing is played.
TEST_F(ReplayRunTest, ABrokenFileIsRefusedWithWhereItIsBroken) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  std::string cut = Temp("cut.json");
  std::ofstream(cut) << text.str().substr(0, text.str().size() * 2 / 3);
  BinaryResult r = Play(cut);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_TRUE(Says(r, cut + ": line ")) << "names the file and the line";
  EXPECT_TRUE(Says(r, "cut short"));
  EXPECT_TRUE(Outcome(r).is_null()) << "no outcome for a file that was not played";

  std::string bad = Temp("bad.json");
  std::string t = text.str();
  t.replace(t.find("\"seed\": "), 8, "\"seed\": -");
  std::ofstream(bad) << t;
  r = Play(bad);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_TRUE(Says(r, bad + ": line 4: /seed: expected a seed"));
}

}  // namespace
