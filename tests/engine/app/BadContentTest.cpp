/*
 * Runs the built game as a separate process against content folders that each hold one broken
 * file, and compares what it reports with the expected error. The table kCases feeds a single
 * parameterised test: a case's text function makes the file, and its Reader chooses what is run
 * after check. The fixture first builds a small valid content folder, so that the errors found
 * come from the case's own file. The same error text is looked for in the output of check, in the
 * runner's answer and in the log.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "support/RunBinary.h"

// Content files that once crashed the game, each replayed through `check`, through the runner's
// load and through a start-up: one line of error naming the file and the JSON pointer, exit code 1
// from check, an error answer from the runner, and never a signal.
namespace {
namespace fs = std::filesystem;

/// How the game meets the file besides `check`.
enum class Reader {
  Scene,    // the runner loads scenes/bad.json
  Prefab,   // the runner loads a scene that instantiates prefabs/bad.json
  StartUp,  // read when the game starts (settings, sounds): the game starts all the same
  CheckOnly
};

struct BadContent {
  const char* name;
  const char* file;  // under the content folder
  // A function rather than a string, so the very large texts are built only when their test runs.
  std::function<std::string()> text;
  // Searched for as a part of the line, so the beginning of a long message or pointer is enough.
  const char* error;  // the error line, after "content/FILE: "
  Reader reader;
};

// For example, Nested("[", "1", "]", 3) gives [[[1]]].
std::string Nested(const std::string& open, const std::string& inner, const std::string& close, int levels) {
  std::string text;
  for (int i = 0; i < levels; ++i) text += open;
  text += inner;
  for (int i = 0; i < levels; ++i) text += close;
  return text;
}

// Takes the inside of the objects array, so the first object's pointer starts with /objects/0.
std::string BadScene(const std::string& objects) { return R"({"scene": "bad", "objects": [)" + objects + "]}"; }

// The innermost object comes on top of the wrappers: 32 levels give 33 nested objects, one more
// than the limit of 32 named in the expected error.
std::string DeepChildren(int levels) {
  return BadScene(Nested(R"({"name": "x", "children": [)", R"({"name": "x"})", "]}", levels));
}

// The number cases come in two sorts: 1e400 is beyond the largest double, about 1.8e308, and fails
// as a number, while 1e308 fits a double and has to be caught by the range check. The deep cases
// expect only the first steps of their pointer. Names must differ from each other, since they
// become test names and folder names.
const BadContent kCases[] = {
    {"NumberTooLargeInScene", "scenes/bad.json", [] { return BadScene(R"({"position": [1e400, 0]})"); },
     "/objects/0/position/0: the number 1e400 does not fit a double", Reader::Scene},
    {"NumberTooLargeInPrefab", "prefabs/bad.json", [] { return std::string(R"({"name": "p", "rotation": 1e400})"); },
     "/rotation: the number 1e400 does not fit a double", Reader::Prefab},
    {"NumberTooLargeInSettings", "settings/physics.json", [] { return std::string(R"({"gravity": [0, -1e400]})"); },
     " /gravity/1: the number -1e400 does not fit a double", Reader::StartUp},
    {"NumberTooLargeInSound", "sounds/bad.json",
     [] { return std::string(R"({"name": "b", "length": 1e400, "layers": [{}]})"); },
     "/length: the number 1e400 does not fit a double", Reader::StartUp},
    {"ChildrenTwentyThousandDeep", "scenes/bad.json", [] { return DeepChildren(20000); },
     "/objects/0/children/0/children/0/children/0", Reader::Scene},
    {"ObjectsThirtyThreeDeep", "scenes/bad.json", [] { return DeepChildren(32); },
     "/children/0: objects nest deeper than 32 levels", Reader::Scene},
    {"FieldValueHundredThousandDeep", "scenes/bad.json",
     [] {
       // The brackets nest inside a component's field, so the depth is in a value and not in the
       // tree of objects.
       return BadScene(R"({"components": [{"type": "LineRenderer", "positions": )" + Nested("[", "1", "]", 100000) +
                       "}]}");
     },
     "/objects/0/components/0/positions/0/0/0", Reader::Scene},
    {"SoundHundredThousandDeep", "sounds/bad.json",
     [] { return R"({"name": "d", "length": 1, "layers": )" + Nested("[", "{}", "]", 100000) + "}"; },
     "/layers/0/0/0/0", Reader::StartUp},
    {"PositionFarOut", "scenes/bad.json", [] { return BadScene(R"({"position": [1e308, 0]})"); },
     "/objects/0/position: expected [x, y] or [x, y, z] with numbers from -1000000 to 1000000, got [1e+308,0]",
     Reader::Scene},
    {"ScaleFarOut", "scenes/bad.json",
     [] { return BadScene(R"({"scale": -1e308, "components": [{"type": "BoxCollider2D"}]})"); },
     "/objects/0/scale: expected [x, y] or [x, y, z] with numbers from -1000000 to 1000000", Reader::Scene},
    {"OffsetFarOut", "scenes/bad.json",
     [] { return BadScene(R"({"components": [{"type": "BoxCollider2D", "offset": [-9.2e18, 0]}]})"); },
     "/objects/0/components/0/offset: expected [x, y] with numbers from -1000000 to 1000000, got [-9.2e+18,0]",
     Reader::Scene},
    {"RadiusFarOut", "scenes/bad.json",
     [] { return BadScene(R"({"components": [{"type": "CircleCollider2D", "radius": 1e30}]})"); },
     "/objects/0/components/0/radius: expected a number from 0 to 1000000, got 1e+30", Reader::Scene},
    {"PrefabNameTooLong", "scenes/bad.json",
     [] { return BadScene(R"({"prefab": ")" + std::string(300, 'a') + R"("})"); },
     "/objects/0/prefab: expected the name of a file under prefabs/", Reader::Scene},
    {"PrefabClimbsOut", "scenes/bad.json", [] { return BadScene(R"({"prefab": "../../outside"})"); },
     "/objects/0/prefab: expected the name of a file under prefabs/, got \"../../outside\"", Reader::Scene},
    {"PrefabAbsolute", "scenes/bad.json", [] { return BadScene(R"({"prefab": "/etc/hostname"})"); },
     "/objects/0/prefab: expected the name of a file under prefabs/", Reader::Scene},
    {"ScenePathTooLong", "settings/build.json",
     [] { return R"({"scenes": ["scenes/start.json", ")" + std::string(100000, 's') + R"("]})"; },
     ": /scenes/1: expected a file name under the content folder", Reader::StartUp},
    {"ReleaseTooLong", "sounds/bad.json",
     [] { return std::string(R"({"name": "r", "length": 1, "layers": [{"env": [0, 0, 0, 1e308]}]})"); },
     "/layers/0/env: expected [attack, decay, sustain, release], times 0..30 seconds", Reader::StartUp},
    {"NotesTooLong", "sounds/bad.json",
     [] {
       // The 64 repeats start 10 seconds apart, so the last begins at 63 * 10 = 630; its note of
       // 50 seconds ends at 680, past the limit of 600.
       return std::string(
           R"({"name": "n", "length": 1, "layers": [{"notes": [[0, "C4", 50]], "repeat": {"count": 64, "every": 10}}]})");
     },
     "/: the clip rings for 680 seconds, at most 600", Reader::StartUp},
    {"CreditsAddressOutside", "settings/menus.json",
     [] { return std::string(R"({"musicAuthorUrl": "file:///etc/passwd"})"); },
     " /musicAuthorUrl: expected a web address (https://…) or a page under credits/", Reader::CheckOnly},
    {"UnknownSettingsFile", "settings/extra.json", [] { return std::string("{}"); },
     " no part of the game reads this settings file", Reader::CheckOnly},
    {"SpriteNamesNothing", "scenes/bad.json",
     [] { return BadScene(R"({"components": [{"type": "SpriteRenderer", "sprite": "nosuch"}]})"); },
     "/objects/0/components/0/sprite: no sprite \"nosuch\" (sprites/nosuch.svg)", Reader::CheckOnly},
    {"ClipNamesNothing", "scenes/bad.json",
     [] { return BadScene(R"({"components": [{"type": "AudioSource", "clip": "nosuch"}]})"); },
     "/objects/0/components/0/clip: no sound clip named \"nosuch\" in sounds/", Reader::CheckOnly},
};

// Gives each case its own content folder and removes it afterwards.
class BadContentTest : public ::testing::TestWithParam<BadContent> {
 protected:
  void SetUp() override {
    // The process id and case name keep tests that run at the same time apart; removing the folder
    // first clears what an earlier run with the same id may have left.
    root = fs::temp_directory_path() / ("holeshot-bad-" + std::to_string(getpid()) + "-" + GetParam().name);
    fs::remove_all(root);
    content = root / "content";
    for (const char* sub : {"settings", "scenes", "prefabs", "sprites", "sounds"})
      fs::create_directories(content / sub);
    // The least the game needs to start. A case may replace one of these files, as
    // ScenePathTooLong does with the build settings.
    Write("settings/build.json", R"({"scenes": ["scenes/start.json"]})");
    Write("scenes/start.json", R"({"scene": "start", "objects": [{"name": "a"}]})");
    Write("sounds/tone.json", R"({"name": "tone", "length": 0.1, "layers": [{}]})");
    // Lies exactly where the prefab name ../../outside leads from content/prefabs, so the file
    // exists and the error must come from the rule on names, not from a missing file.
    std::ofstream(root / "outside.json") << R"({"name": "outside"})";
    fs::copy_file(fs::path(HOLESHOT_TEST_FIXTURES) / "sprites" / "render_square.svg", content / "sprites" / "dot.svg");
  }
  void TearDown() override { fs::remove_all(root); }

  // Replaces a file that is already there; its folder must exist. The stream closes at the end of
  // the statement, so the text is on disk before the game is run.
  void Write(const std::string& file, const std::string& text) { std::ofstream(content / file) << text; }
  // The data folder lies under the case's root, so the log read later holds only this case's
  // messages.
  std::string Args() const { return "--content " + content.string() + " --data-dir " + (root / "data").string(); }

  fs::path root, content;
};

TEST_P(BadContentTest, OneLineNamingFileAndPointerNeverASignal) {
  const BadContent& c = GetParam();
  Write(c.file, c.text());
  // A prefab is loaded through a scene, so this one gives the runner something to load that uses
  // it.
  if (c.reader == Reader::Prefab) Write("scenes/usesprefab.json", BadScene(R"({"prefab": "bad"})"));
  const std::string where = std::string("content/") + c.file + ":";

  BinaryResult check = RunHoleshot(Args() + " check");
  EXPECT_EQ(check.exitCode, 1) << "check fails, and does not die";
  // One line per error, and a summary; a prefab's error shows again in the scene that uses it.
  ASSERT_EQ(check.lines.size(), c.reader == Reader::Prefab ? 3u : 2u);
  // Leaves out the last line, the summary, which names no file.
  for (std::size_t i = 0; i + 1 < check.lines.size(); ++i) {
    // The line is cut to 300 characters in the failure message, as deep nesting can make it very
    // long.
    EXPECT_NE(check.lines[i].find(where), std::string::npos) << check.lines[i].substr(0, 300);
    EXPECT_NE(check.lines[i].find(c.error), std::string::npos) << check.lines[i].substr(0, 300);
  }

  if (c.reader == Reader::Scene || c.reader == Reader::Prefab) {
    std::string load = c.reader == Reader::Scene ? "scenes/bad.json" : "scenes/usesprefab.json";
    // Two commands go in, one per line: the load that must fail, then two frames to show that the
    // runner still answers.
    BinaryResult run = RunHoleshot("run - " + Args(), R"({"cmd":"load","scene":")" + load + "\"}\n" +
                                                          R"({"cmd":"frames","n":2})"
                                                          "\n");
    // The failed load decides the exit code even though the command after it succeeds.
    EXPECT_EQ(run.exitCode, 1);
    // Stops the test here if an answer is missing, because both lines are indexed below.
    ASSERT_EQ(run.lines.size(), 2u);
    nlohmann::json answer = nlohmann::json::parse(run.lines[0]);
    EXPECT_FALSE(answer["ok"].get<bool>());
    EXPECT_NE(answer["error"].get<std::string>().find(c.error), std::string::npos) << run.lines[0].substr(0, 300);
    EXPECT_TRUE(nlohmann::json::parse(run.lines[1])["ok"].get<bool>()) << "the run goes on";
  }
  if (c.reader == Reader::StartUp) {
    BinaryResult play = RunHoleshot(Args() + " --headless --frames 2");
    // Any exit code passes, as the game may start despite the bad file; a negative value stands
    // for death by a signal.
    EXPECT_GE(play.exitCode, 0) << "an exit, not a signal";
    std::ifstream log(root / "data" / "holeshot.log");
    std::string text((std::istreambuf_iterator<char>(log)), {});
    EXPECT_NE(text.find(c.error), std::string::npos) << "the log says what is wrong";
  }
}

// The case's name becomes part of the test's name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Crashes, BadContentTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
