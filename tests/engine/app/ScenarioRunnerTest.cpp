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
  if (expected.is_number() && actual.is_number()) return std::abs(expected.get<double>() - actual.get<double>()) < 1e-5;
  if (expected.is_array() && actual.is_array()) {
    if (expected.size() != actual.size()) return false;
    for (std::size_t i = 0; i < expected.size(); ++i)
      if (!Matches(expected[i], actual[i])) return false;
    return true;
  }
  if (expected.is_object() && actual.is_object()) {
    if (expected.size() != actual.size()) return false;
    for (auto it = expected.begin(); it != expected.end(); ++it)
      if (!actual.contains(it.key()) || !Matches(it.value(), actual[it.key()])) return false;
    return true;
  }
  return expected == actual;
}

struct Exchange {
  std::string command;
  std::string expected;  // the answer as JSON text, or a prefix of the error text after "!"
};

class ScenarioRunnerTest : public EngineFixture {};

TEST_F(ScenarioRunnerTest, AnswersEveryLineInOrderAndGoesOnAfterBadOnes) {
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
  std::string input;
  for (auto& e : script) input += e.command + "\n";
  std::istringstream in(input);
  std::ostringstream out;
  ScenarioRunner runner(*engine);
  bool allOk = runner.Run(in, out);
  BinaryResult result;
  std::istringstream answers(out.str());
  for (std::string line; std::getline(answers, line);) result.lines.push_back(line);
  ASSERT_EQ(result.lines.size(), script.size());
  for (std::size_t i = 0; i < script.size(); ++i) {
    json answer = json::parse(result.lines[i], nullptr, false);
    ASSERT_FALSE(answer.is_discarded()) << result.lines[i];
    if (script[i].expected[0] == '!') {
      EXPECT_FALSE(answer["ok"].get<bool>()) << script[i].command;
      EXPECT_EQ(answer.value("error", "").rfind(script[i].expected.substr(1), 0), 0u)
          << script[i].command << " answered " << result.lines[i];
    } else {
      EXPECT_TRUE(Matches(json::parse(script[i].expected), answer))
          << script[i].command << " answered " << result.lines[i];
    }
  }
  EXPECT_FALSE(allOk) << "a run with failed commands reports it";
}

TEST(ScenarioRunnerBinaryTest, CleanRunExitsZeroAndLogIsReadable) {
  BinaryResult result = RunHoleshot(
      "run - " + FixtureArgs(), "{\"cmd\":\"load\",\"index\":0}\n{\"cmd\":\"seconds\",\"t\":0.5}\n{\"cmd\":\"log\"}\n");
  ASSERT_EQ(result.lines.size(), 3u);
  EXPECT_EQ(json::parse(result.lines[1])["frame"], 30);
  EXPECT_TRUE(json::parse(result.lines[2])["lines"].is_array());
  EXPECT_EQ(result.exitCode, 0);
}

TEST(ContentCheckTest, BrokenSceneGivesOneLinePerErrorAndFails) {
  BinaryResult broken =
      RunHoleshot(FixtureArgs() + " check " + HOLESHOT_TEST_FIXTURES + "/scenes/core_broken_plain.json");
  EXPECT_EQ(broken.exitCode, 1);
  const std::vector<std::string> expected = {
      "/objects/0/components/0/type: unknown component type \"Sprocket\"",
      "/objects/0/components/1/localScale: expected [x, y] or [x, y, z], got \"big\"",
      "/objects/1/position: expected [x, y] or [x, y, z], got \"up\"",
      "/objects/2/wings: unknown field \"wings\"",
      "/objects/3/prefab: no prefab \"nothing\"",
  };
  ASSERT_EQ(broken.lines.size(), expected.size() + 1) << "one line per error and the summary";
  for (auto& e : expected) {
    bool found = false;
    for (auto& line : broken.lines) found = found || line.find("core_broken_plain.json: " + e) != std::string::npos;
    EXPECT_TRUE(found) << "missing: " << e;
  }

  BinaryResult good = RunHoleshot(FixtureArgs() + " check " + HOLESHOT_TEST_FIXTURES + "/scenes/basic.json");
  EXPECT_EQ(good.exitCode, 0) << (good.lines.empty() ? "" : good.lines[0]);
}

// Every shipped file loads, and no shipped scene has a layout the game's content rules warn of.
TEST(ContentCheckTest, ShippedContentIsValid) {
  BinaryResult result = RunHoleshot("check");
  EXPECT_EQ(result.exitCode, 0) << (result.lines.empty() ? "" : result.lines.front());
  for (const std::string& line : result.lines) EXPECT_EQ(line.rfind("warning: ", 0), std::string::npos) << line;
}

}  // namespace
