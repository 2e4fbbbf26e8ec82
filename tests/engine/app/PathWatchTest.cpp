/*
 * Checks that a PathWatch answers just as a PathEvaluator that looks the path up at that moment,
 * and for which paths the evaluator offers a fixed place. One test keeps a set of watches alive
 * through a chain of scene edits and, after each, compares success, value and error text with a
 * second evaluator. The other asks FixedPlace directly. Both start from the core_refs scene loaded
 * by the fixture; the edits of the first test build on one another, so their order matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/app/PathEvaluator.h"
#include "engine/app/PathWatch.h"
#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"
#include "support/TestComponents.h"

namespace {
using nlohmann::json;

class PathWatchTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // A fatal failure in SetUp makes gtest skip the test body, so the tests may count on the scene
    // being loaded.
    ASSERT_TRUE(engine->LoadNow(std::string("core_refs"), LoadSceneMode::Single));
  }
  // Looks the object up by its current name on each call, so once "A" is renamed the callers must
  // ask for "Renamed". It gives null when there is no such object or no Linker on it, and the
  // callers below dereference the result unchecked.
  static Linker* LinkerOf(const char* name) {
    GameObject* object = GameObject::Find(name);
    return object ? object->GetComponent<Linker>() : nullptr;
  }
};

// A watched value reads as a fresh look-up of its path reads, whatever changes in between: values
// with the tree unchanged, references, lists and statics, names, and every kind of tree change
// (deactivated, activated, disabled, destroyed, created, the scene loaded again).
TEST_F(PathWatchTest, ReadsAsAFreshLookUpThroughEveryChange) {
  // "@Linker[1]" picks by position among the Linkers found, so it can come to mean another
  // component when the first one goes away.
  const std::vector<std::string> paths = {"@Linker.mood",          "@Linker.count",         "@Linker[1].label",
                                          "#a:Linker.peer.count",  "@Linker.path[0].wait",  "Linker::globalSpeed",
                                          "/A/Child:Linker.count", "@Linker.enabled",       "@Linker.target",
                                          "#a:Linker.tint",        "#pair1/Bottom.position"};
  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  // Applied once each, from top to bottom, with no reset in between: the later entries look for
  // "Renamed" because an earlier one gave "A" that name.
  const std::vector<Change> changes = {
      {"nothing", [] {}},
      {"values, the tree unchanged",
       [] {
         LinkerOf("A")->mood = TestMood::Sleepy;
         LinkerOf("A")->count = 12;
         LinkerOf("A")->tint = Color(0.f, 1.f, 0.f, 1.f);
       }},
      {"a reference turned elsewhere", [] { LinkerOf("A")->peer = LinkerOf("Pair"); }},
      {"a list grown in front",
       [] {
         auto& path = LinkerOf("A")->path;
         // Each insert goes to the front, so path[0].wait ends as 39 and the element that was
         // first now sits at index 40. A watch that had kept the address of the old element would
         // read the wrong one.
         for (int i = 0; i < 40; ++i) path.insert(path.begin(), TestWaypoint{{}, static_cast<float>(i)});
       }},
      {"a static", [] { Linker::globalSpeed = 4.f; }},
      {"an object renamed", [] { GameObject::Find("A")->SetName("Renamed"); }},
      {"a target renamed", [] { GameObject::Find("Child")->SetName("Kid"); }},
      {"a component disabled", [] { LinkerOf("Renamed")->SetEnabled(false); }},
      {"the first object deactivated", [] { GameObject::Find("Renamed")->SetActive(false); }},
      {"the inactive pair activated",
       [] {
         // The argument true takes in inactive objects, which is needed here because the object
         // sought is switched off.
         for (GameObject* g : Object::FindObjectsOfType<GameObject>(true))
           if (g->name() == "Second") g->SetActive(true);
       }},
      {"the first object active again", [] {
         for (GameObject* g : Object::FindObjectsOfType<GameObject>(true))
           if (g->name() == "Renamed") g->SetActive(true);
       }}};
  std::vector<PathWatch> watches;
  // The watches share one evaluator and the reference look-ups use another, so nothing the first
  // one holds on to can make both sides agree on a stale value.
  PathEvaluator watched, fresh;
  for (const std::string& p : paths) watches.emplace_back(watched, p);
  auto compare = [&](const std::string& when) {
    for (PathWatch& w : watches) {
      json a, b;
      std::string errorA, errorB;
      bool okA = w.Get(a, errorA), okB = fresh.Get(w.path(), b, errorB);
      EXPECT_EQ(okA, okB) << w.path() << " after " << when << ": " << errorA << " / " << errorB;
      EXPECT_EQ(a, b) << w.path() << " after " << when;
      // Checked on failure too: when a path finds nothing, the watch must give the same message as
      // a fresh look-up.
      EXPECT_EQ(errorA, errorB) << w.path() << " after " << when;
    }
  };
  for (const Change& c : changes) {
    c.apply();
    // Compared at once, before a frame has run, and again after one, so a watch may not rely on
    // the next frame to notice a change.
    compare(c.what);
    Frames(1);
    compare(std::string(c.what) + ", a frame later");
  }
  Object::Destroy(LinkerOf("Renamed"));
  Frames(1);
  compare("the first Linker destroyed");
  // No frame runs before the comparison, so the new component must be seen right away.
  GameObject::Create("Made")->AddComponent<Linker>()->count = 99;
  compare("a Linker made");
  // The same objects again, quite possibly at the very addresses of the old ones.
  ASSERT_TRUE(engine->LoadNow(std::string("core_refs"), LoadSceneMode::Single));
  compare("the scene loaded again");
  LinkerOf("A")->count = 5;
  compare("a value of the new scene");
}

// Only a path found by type, id or static, through fields of the objects themselves, keeps its
// place: the one whose value could move with the tree unchanged is looked up every time.
TEST_F(PathWatchTest, KeepsThePlaceOnlyOfPathsTheTreeDecides) {
  // The flag says whether a place is expected. The refused paths go through a reference (peer), a
  // list element (path[0]) or a slash path, read enabled or name, stop at the component itself, or
  // match nothing. More than one step is no obstacle in itself: transform.localScale is accepted.
  const std::vector<std::pair<std::string, bool>> cases = {{"@Linker.mood", true},
                                                           {"#a:Linker.count", true},
                                                           {"Linker::globalSpeed", true},
                                                           {"#a:Linker.transform.localScale", true},
                                                           {"#a:Linker.peer.count", false},
                                                           {"@Linker.path[0].wait", false},
                                                           {"/A:Linker.count", false},
                                                           {"#a/Child:Linker.count", false},
                                                           {"@Linker.enabled", false},
                                                           {"@Linker", false},
                                                           {"#a.name", false},
                                                           {"@Nothing.count", false},
                                                           {"#a:Linker.nothing", false}};
  PathEvaluator evaluator;
  for (const auto& [path, fixed] : cases) {
    PathEvaluator::Place place;
    EXPECT_EQ(evaluator.FixedPlace(path, place), fixed) << path;
  }
}

}  // namespace
