/*
 * Drives ScenarioRunner through its line protocol, one JSON command in and one JSON answer out.
 * The fixture's Expect joins a table of commands into a script, runs it in process on the
 * fixture's engine and matches answer i with entry i. State carries over within a script, so later
 * entries read what earlier ones set. The remaining tests start the program itself with
 * RunHoleshot and judge its exit code and output lines, for a scenario run and for the content
 * check.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "TestPaths.h"
#include "engine/app/ScenarioRunner.h"
#include "support/EngineFixture.h"
#include "support/RunBinary.h"
#include "support/TestComponents.h"

namespace {
using nlohmann::json;

// Equal JSON, numbers within float precision.
bool Matches(const json& expected, const json& actual) {
  // Engine floats widen to doubles in the answer: 0.05 arrives as about 0.05000000075, well within
  // the tolerance. Integers and floats are not told apart, so 5 matches 5.0.
  if (expected.is_number() && actual.is_number()) return std::abs(expected.get<double>() - actual.get<double>()) < 1e-5;
  if (expected.is_array() && actual.is_array()) {
    // Must come before the loop, which indexes both arrays by the expected size.
    if (expected.size() != actual.size()) return false;
    for (std::size_t i = 0; i < expected.size(); ++i)
      if (!Matches(expected[i], actual[i])) return false;
    return true;
  }
  if (expected.is_object() && actual.is_object()) {
    // With equal sizes and each expected key found, the key sets are the same, so an answer with
    // an extra field does not match. The contains check comes first because operator[] on a const
    // json needs the key to exist.
    if (expected.size() != actual.size()) return false;
    for (auto it = expected.begin(); it != expected.end(); ++it)
      if (!actual.contains(it.key()) || !Matches(it.value(), actual[it.key()])) return false;
    return true;
  }
  // Reached by strings, booleans and null, and by values of different kinds, such as a number
  // against a string, which compare unequal.
  return expected == actual;
}

// One row of a script. The expectation must not be empty: without a leading "!" it is parsed as
// JSON, and an empty text makes that throw. A bare "!" would accept whatever error text comes.
struct Exchange {
  std::string command;
  std::string expected;  // the answer as JSON text, or a prefix of the error text after "!"
};

class ScenarioRunnerTest : public EngineFixture {
 protected:
  /// Runs the script; every answer must match its expectation. Returns whether every command succeeded.
  bool Expect(const std::vector<Exchange>& script) {
    std::string input;
    // Commands and answers are paired by line, so a command must not contain a line break; it
    // would shift the answers that follow.
    for (auto& e : script) input += e.command + "\n";
    std::istringstream in(input);
    std::ostringstream out;
    // The runner is new for each call but the engine is the fixture's, so a second call in the
    // same test would go on from the state the first one left.
    ScenarioRunner runner(*engine);
    bool allOk = runner.Run(in, out);
    std::vector<std::string> lines;
    std::istringstream answers(out.str());
    for (std::string line; std::getline(answers, line);) lines.push_back(line);
    // Not an ASSERT, since those need a function returning void. The loop is bounded by both sizes
    // instead, so the answers that did come are still compared.
    EXPECT_EQ(lines.size(), script.size());
    for (std::size_t i = 0; i < script.size() && i < lines.size(); ++i) {
      // With false as the last argument a bad text gives a discarded value instead of an
      // exception.
      json answer = json::parse(lines[i], nullptr, false);
      EXPECT_FALSE(answer.is_discarded()) << lines[i];
      if (script[i].expected[0] == '!') {
        // The default is true so that an answer without "ok" counts as a success and fails this
        // check.
        EXPECT_FALSE(answer.value("ok", true)) << script[i].command.substr(0, 80);
        // rfind from position 0 finds the text only at the very start, so this is a prefix test;
        // substr(1) drops the "!". A missing error text reads as empty and fails a non-empty
        // prefix.
        EXPECT_EQ(answer.value("error", "").rfind(script[i].expected.substr(1), 0), 0u)
            << script[i].command.substr(0, 80) << " answered " << lines[i].substr(0, 300);
      } else {
        EXPECT_TRUE(Matches(json::parse(script[i].expected), answer))
            << script[i].command.substr(0, 80) << " answered " << lines[i].substr(0, 300);
      }
    }
    return allOk;
  }
};

TEST_F(ScenarioRunnerTest, AnswersEveryLineInOrderAndGoesOnAfterBadOnes) {
  // Rows depend on the ones above them. With timeScale set to 0.5, six frames of 1/60 s give a
  // time of 0.05. Describe2 shows the argument conversion: 2.9 arrives as 2 and "#outside" as the
  // object, whose name is printed. The final row reads count as 3 again, so the refused "many" did
  // not change it.
  const std::vector<Exchange> script = {
      {R"({"cmd":"load","scene":"core_refs"})", R"({"ok":true,"scene":"core_refs"})"},
      {R"({"cmd":"get","path":"#a:Linker.count"})", R"({"ok":true,"value":3})"},
      {R"({"cmd":"get","path":"#a:Linker.mood"})", R"({"ok":true,"value":"Angry"})"},
      {R"({"cmd":"get","path":"#a:Linker.path[1].point"})", R"({"ok":true,"value":[2.0,0.0]})"},
      {R"({"cmd":"get","path":"#a:Linker.target.name"})", R"({"ok":true,"value":"Child"})"},
      {R"({"cmd":"get","path":"#a:Linker.peer.gameObject.localPosition"})", R"({"ok":true,"value":[1.0,0.0,0.0]})"},
      {R"({"cmd":"get","path":"@Linker.marks[0]"})", R"({"ok":true,"value":"#outside"})"},
      {R"({"cmd":"get","path":"@Linker[1].peer"})", R"({"ok":true,"value":"#a:Linker"})"},
      {R"({"cmd":"set","path":"#a:Linker.path[0].wait","value":2})", R"({"ok":true})"},
      {R"({"cmd":"get","path":"#a:Linker.path[0].wait"})", R"({"ok":true,"value":2.0})"},
      {R"({"cmd":"set","path":"#a.position","value":[7,8]})", R"({"ok":true})"},
      {R"({"cmd":"get","path":"#a.position"})", R"({"ok":true,"value":[7.0,8.0,0.0]})"},
      {R"({"cmd":"set","path":"#a:Linker.enabled","value":false})", R"({"ok":true})"},
      {R"({"cmd":"get","path":"#a:Linker.enabled"})", R"({"ok":true,"value":false})"},
      {R"({"cmd":"call","path":"#a:Linker","method":"Add","args":[2,3]})", R"({"ok":true,"value":5})"},
      {R"({"cmd":"call","path":"#a","method":"Hit","args":[4]})", R"({"ok":true,"value":null})"},
      {R"({"cmd":"get","path":"#a:Linker.hits"})", R"({"ok":true,"value":4})"},
      {R"({"cmd":"call","path":"#a:Linker","method":"Describe2","args":["p",2.9,true,"#outside"]})",
       R"({"ok":true,"value":"p:2:yes:Outside"})"},
      {R"({"cmd":"call","path":"Linker","method":"Twice","args":[21]})", R"({"ok":true,"value":42})"},
      {R"({"cmd":"set","path":"Time::timeScale","value":0.5})", R"({"ok":true})"},
      {R"({"cmd":"frames","n":6})", R"({"ok":true,"time":0.05,"frame":6})"},
      {R"({"cmd":"find","tag":"Marker"})", R"({"ok":true,"paths":["#outside","/A/Child"]})"},
      {R"({"cmd":"find","type":"Linker"})", R"({"ok":true,"paths":["#a","/A/Child","#pair1"]})"},
      {R"(this is not json)", "!not a JSON line"},
      {R"({"cmd":"dance"})", "!unknown command \"dance\""},
      {R"({"cmd":"get","path":"#nobody.x"})", "!no object with id \"nobody\""},
      {R"({"cmd":"get","path":"#a:Linker.nothing"})", "!\"A\" has no field \"nothing\""},
      {R"({"cmd":"get","path":"#a:Linker.path[9]"})", "!index 9 is outside \"path\" (2 items)"},
      {R"({"cmd":"set","path":"#a:Linker.count","value":"many"})", "!expected an integer, got \"many\""},
      {R"({"cmd":"call","path":"#a:Linker","method":"Add","args":[1]})",
       "!\"#a:Linker\" has no operation \"Add\" taking 1"},
      {R"({"cmd":"call","path":"#a:Linker","method":"Add","args":[1,"x"]})", "!/args/1: expected an integer"},
      {R"({"cmd":"frames"})", "!missing \"n\""},
      {R"({"cmd":"get","path":"#a:Linker.count"})", R"({"ok":true,"value":3})"},
  };
  EXPECT_FALSE(Expect(script)) << "a run with failed commands reports it";
}

TEST_F(ScenarioRunnerTest, NumbersOutOfRangeAreRefusedAndTheRunGoesOn) {
  // Two hundred nested arrays. The expected error is matched only by its first levels,
  // /value/0/0/0, so the depth at which the reader gives up is not fixed here.
  const std::string deep = std::string(200, '[') + std::string(200, ']');
  // Several numbers are picked to look harmless once cut to 32 bits: 4294967301 is 2^32 + 5 and
  // would turn into 5, 4294967296 would turn into 0. The limit for seconds fits the one for
  // frames, as 1000000 / 60 is about 16666.7. The last two rows show that the refused commands
  // left no trace: timeScale is still 1, and three frames bring the time to 3 / 60 = 0.05 at frame
  // 3.
  const std::vector<Exchange> script = {
      {R"({"cmd":"load","scene":"core_refs"})", R"({"ok":true,"scene":"core_refs"})"},
      {R"({"cmd":"frames","n":4294967301})", "!\"n\" must be a whole number of frames from 0 to 1000000"},
      {R"({"cmd":"frames","n":-9223372036854775808})", "!\"n\" must be a whole number of frames"},
      {R"({"cmd":"frames","n":2147483647})", "!\"n\" must be a whole number of frames"},
      {R"({"cmd":"frames","n":2.5})", "!\"n\" must be a whole number of frames"},
      {R"({"cmd":"seconds","t":1e9})", "!\"t\" must be a number of seconds from 0 to 16666"},
      {R"({"cmd":"frames","n":1e400})", "!not a JSON line: /n: the number 1e400 does not fit a double"},
      {R"({"cmd":"set","path":"#a.position","value":)" + deep + "}", "!not a JSON line: /value/0/0/0"},
      {R"({"cmd":"set","path":"Time::timeScale","value":1e30})", "!expected a number from 0 to 100, got 1e+30"},
      {R"({"cmd":"set","path":"Time::fixedDeltaTime","value":1e-30})", "!expected a number from 0.0001 to 1"},
      {R"({"cmd":"set","path":"#a.position","value":[1e308,0]})",
       "!expected [x, y] or [x, y, z] with numbers from -1000000 to 1000000"},
      {R"({"cmd":"set","path":"#a:Linker.count","value":4294967296})", "!expected an integer from -2147483648"},
      {R"({"cmd":"call","path":"Linker","method":"Twice","args":[1e10]})", "!/args/0: expected an integer from"},
      {R"({"cmd":"load","index":4294967296})", "!\"index\" must be a build index"},
      {R"({"cmd":"pointer","action":"down","screen":[1e300,0]})", "!\"screen\" must be [x, y] in pixels"},
      {R"({"cmd":"pointer","action":"down","screen":[1,1],"button":4294967296})", "!\"button\" must be a whole"},
      {R"({"cmd":"touches","list":[{"screen":[1,1],"pressure":1e300}]})", "!\"pressure\" must be a number"},
      {R"({"cmd":"touches","list":[{"screen":[1,1],"id":-1}]})", "!\"id\" must be a whole number from 0"},
      {R"({"cmd":"key","key":"a","down":"yes"})", "!\"down\" must be true or false"},
      {R"({"cmd":"get","path":"Time::timeScale"})", R"({"ok":true,"value":1.0})"},
      {R"({"cmd":"frames","n":3})", R"({"ok":true,"time":0.05,"frame":3})"},
  };
  EXPECT_FALSE(Expect(script));
}

TEST(ScenarioRunnerBinaryTest, CleanRunExitsZeroAndLogIsReadable) {
  // The second argument is the script, handed to the program as its input; the "-" takes the place
  // of a script file.
  BinaryResult result = RunHoleshot(
      "run - " + FixtureArgs(), "{\"cmd\":\"load\",\"index\":0}\n{\"cmd\":\"seconds\",\"t\":0.5}\n{\"cmd\":\"log\"}\n");
  // Stops the test here if answers are missing, since the lines below index into them.
  ASSERT_EQ(result.lines.size(), 3u);
  // Half a second at 60 frames per second is 30 frames.
  EXPECT_EQ(json::parse(result.lines[1])["frame"], 30);
  EXPECT_TRUE(json::parse(result.lines[2])["lines"].is_array());
  EXPECT_EQ(result.exitCode, 0);
}

TEST(ContentCheckTest, BrokenSceneGivesOneLinePerErrorAndFails) {
  BinaryResult broken =
      RunHoleshot(FixtureArgs() + " check " + HOLESHOT_TEST_FIXTURES + "/scenes/core_broken_plain.json");
  EXPECT_EQ(broken.exitCode, 1);
  // Each entry is the place in the file followed by the message. All five come from one run, so
  // the check must go on after the first error it meets.
  const std::vector<std::string> expected = {
      "/objects/0/components/0/type: unknown component type \"Sprocket\"",
      "/objects/0/components/1/localScale: expected [x, y] or [x, y, z], got \"big\"",
      "/objects/1/position: expected [x, y] or [x, y, z], got \"up\"",
      "/objects/2/wings: unknown field \"wings\"",
      "/objects/3/prefab: no prefab \"nothing\"",
  };
  // Five errors and the summary make six lines, so an error too many fails as well as one too few.
  ASSERT_EQ(broken.lines.size(), expected.size() + 1) << "one line per error and the summary";
  for (auto& e : expected) {
    bool found = false;
    // The order of the lines is left open: each error is looked for in all of them. It must follow
    // the file name directly, but text after it is not compared.
    for (auto& line : broken.lines) found = found || line.find("core_broken_plain.json: " + e) != std::string::npos;
    EXPECT_TRUE(found) << "missing: " << e;
  }

  // The counterpart: without it, a check that failed on every scene would pass this test.
  BinaryResult good = RunHoleshot(FixtureArgs() + " check " + HOLESHOT_TEST_FIXTURES + "/scenes/basic.json");
  EXPECT_EQ(good.exitCode, 0) << (good.lines.empty() ? "" : good.lines[0]);
}

// Every shipped file loads, and no shipped scene has a layout the game's content rules warn of.
TEST(ContentCheckTest, ShippedContentIsValid) {
  // No fixture arguments here, so the program checks its own content instead of the test scenes.
  BinaryResult result = RunHoleshot("check");
  EXPECT_EQ(result.exitCode, 0) << (result.lines.empty() ? "" : result.lines.front());
  // Warnings are looked for apart from the exit code, and only at the start of a line, so the word
  // elsewhere in a message does no harm.
  for (const std::string& line : result.lines) EXPECT_EQ(line.rfind("warning: ", 0), std::string::npos) << line;
}

}  // namespace
