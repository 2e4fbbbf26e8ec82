/*
 * Feeds a script of JSON commands to the game binary and compares its replies line by line. The
 * steps run in order in one process, so later ones read the state that earlier ones left: fields
 * set before the two frames are read back after them, and a type change is followed by reads of
 * the new type and cost.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/RunBinary.h"

namespace {

/// The scenario runner reaches the holes and relays by their game names.
TEST(HoleScenarioTest, RunnerReadsSetsAndCallsHolesByName) {
  // Each pair is a command and its exact reply. An empty reply, as for the frames command, means
  // that the line must exist but its text is not compared. The value 4 set on holeC is read back
  // through the class as 4.0, and the call with 0.6 turns holeA into _50pt with a push cost of 50.
  const std::vector<std::pair<std::string, std::string>> steps = {
      {R"({"cmd":"load","scene":"scenes/holes_level.json"})", R"({"ok":true,"scene":"holes_level"})"},
      {R"({"cmd":"set","path":"#holeB:BaseHoleObject._type","value":"_addtime"})", R"({"ok":true})"},
      {R"({"cmd":"set","path":"#holeC:BaseHoleObject.timeToAddFromHole","value":4})", R"({"ok":true})"},
      {R"({"cmd":"frames","n":2})", ""},
      {R"({"cmd":"get","path":"#holeB:BaseHoleObject.PointsAmount"})", R"({"ok":true,"value":10})"},
      {R"({"cmd":"get","path":"#holeB:BaseHoleObject.HoleType"})", R"({"ok":true,"value":"random"})"},
      {R"({"cmd":"get","path":"BaseHoleObject::TimeToAddByHole"})", R"({"ok":true,"value":4.0})"},
      {R"({"cmd":"call","path":"#holeA:BaseHoleObject","method":"ChangeHoleType","args":[0.6]})",
       R"({"ok":true,"value":null})"},
      {R"({"cmd":"get","path":"#holeA:BaseHoleObject._type"})", R"({"ok":true,"value":"_50pt"})"},
      {R"({"cmd":"get","path":"#holeA:BaseHoleObject.HolePushCost"})", R"({"ok":true,"value":50})"},
      {R"({"cmd":"call","path":"BaseHoleObject","method":"DoRevertHolesToInitalState","args":[]})",
       R"({"ok":true,"value":null})"},
      {R"({"cmd":"get","path":"OneTrigger::InnerSender"})", R"({"ok":true,"value":null})"},
      {R"({"cmd":"get","path":"#holeA/TriggerHole:OneTrigger.mover"})",
       R"({"ok":true,"value":"#holeA:BaseHoleObject"})"},
  };
  std::string script;
  for (auto& step : steps) script += step.first + "\n";
  BinaryResult result = RunHoleshot("run - " + FixtureArgs(), script);
  // Replies are matched to commands by position, so the counts must agree before the loop indexes
  // both lists.
  ASSERT_EQ(result.lines.size(), steps.size());
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (!steps[i].second.empty()) {
      EXPECT_EQ(result.lines[i], steps[i].second) << steps[i].first;
    }
  }
  EXPECT_EQ(result.exitCode, 0);
}

}  // namespace
