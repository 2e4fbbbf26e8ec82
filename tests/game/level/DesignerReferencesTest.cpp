#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/RunBinary.h"

namespace {

// A scene whose references name objects of the wrong class: each one is refused, with the file and
// the JSON pointer of the field, before the level could play with a neighbour that is not there.
TEST(DesignerReferencesTest, HoleshotCheckRefusesAReferenceOfTheWrongClass) {
  BinaryResult result =
      RunHoleshot(FixtureArgs() + " check " + HOLESHOT_TEST_FIXTURES + "/scenes/level_wrong_references.json");
  EXPECT_EQ(result.exitCode, 1);
  const std::vector<std::string> expected = {
      "/objects/0/components/0/_AudioCollection: reference \"#sign\" is not an AudioCollection",
      "/objects/1/components/0/rejectedPointsHole: reference \"#sign\" is not a BaseHoleObject",
      "/objects/1/components/0/HolesToLevelFinish/1: reference \"#sign\" is not a BaseHoleObject",
      "/objects/2/components/0/SwitchedToCoinHolePrefab: reference \"#sign\" is not a BaseHoleObject",
      "/objects/4/components/0/mover: reference \"#sign\" is not one of BaseHoleObject, BoxHand, CarHelperMover",
  };
  // The fixture folder has no sprites, so the check also names those; only the references count here.
  std::size_t references = 0;
  for (const std::string& line : result.lines) references += line.find(": reference \"") != std::string::npos;
  EXPECT_EQ(references, expected.size()) << "one line per wrong reference";
  for (const std::string& e : expected) {
    bool found = false;
    for (const std::string& line : result.lines)
      found = found || line.find("level_wrong_references.json: " + e) != std::string::npos;
    EXPECT_TRUE(found) << "missing: " << e;
  }
}

}  // namespace
