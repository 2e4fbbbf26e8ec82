/*
 * Loads JSON fixture scenes through the engine and checks the objects they build: field values,
 * references, prefab instances, load modes and lookups. Many tests load the same scene with
 * LoadRefs and reach its objects by id path through LinkerOf. LoadNow works at once and reports
 * failure by returning false and filling the error list it is given. RequestLoad only notes the
 * load, so a frame must be run before its result can be seen.
 */
#include <gtest/gtest.h>

#include "TestPaths.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectPaths.h"
#include "engine/core/SceneLoader.h"
#include "support/EngineFixture.h"
#include "support/TestComponents.h"

namespace {

class SceneLoadTest : public EngineFixture {
 protected:
  // ASSERT_TRUE leaves the enclosing function with a plain return, which is why this helper
  // returns void.
  void LoadRefs() { ASSERT_TRUE(engine->LoadNow(std::string("core_refs"), LoadSceneMode::Single)); }
  Linker* LinkerOf(const std::string& path) {
    std::string error;
    ObjectPaths paths;
    // The cast gives null both for a path that resolves to nothing and for one that names
    // something other than a GameObject. The caller then gets null, so a test that goes on to use
    // the result should assert on it first.
    auto* obj = dynamic_cast<GameObject*>(paths.Resolve(path, error));
    EXPECT_NE(obj, nullptr) << error;
    return obj ? obj->GetComponent<Linker>() : nullptr;
  }
};

TEST_F(SceneLoadTest, ValuesAndReferencesOfEveryKind) {
  LoadRefs();
  Linker* a = LinkerOf("#a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->count, 3);
  EXPECT_FLOAT_EQ(a->speed, 0.5f);
  EXPECT_TRUE(a->flag);
  EXPECT_EQ(a->label, "Привет");
  EXPECT_NEAR(a->tint.a, 128.f / 255.f, 1e-6);
  EXPECT_EQ(a->mood, TestMood::Angry);
  EXPECT_FLOAT_EQ(a->curve.Evaluate(1.f), 10.f);
  EXPECT_EQ(a->target->name(), "Child");
  EXPECT_EQ(a->peer.get(), LinkerOf("#a/Child"));
  ASSERT_EQ(a->marks.size(), 2u);
  EXPECT_EQ(a->marks[0]->name(), "Outside");
  ASSERT_EQ(a->path.size(), 2u);
  EXPECT_FLOAT_EQ(a->path[0].wait, 0.5f);
  EXPECT_EQ(a->path[1].point, Vec2(2, 0));
  EXPECT_EQ(LinkerOf("#a/Child")->peer.get(), a) << "an object reference in a component field picks its component";

  Transform& child = a->target->transform();
  EXPECT_NEAR(child.position().x, 1.f, 1e-5) << "rotated 90 and scaled 2 by its parent";
  EXPECT_NEAR(child.position().y, 4.f, 1e-5);
}

TEST_F(SceneLoadTest, PrefabInstancesOverrideAndKeepTheirOwnIds) {
  LoadRefs();
  Linker* first = LinkerOf("#pair1");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->count, 9) << "the scene's entry overrides the prefab's component";
  EXPECT_EQ(first->label, "from prefab");
  EXPECT_EQ(first->target.get(), &first->transform().GetChild(0)->gameObject())
      << "the prefab's own id resolves inside its instance";
  EXPECT_EQ(first->transform().position(), Vec3(0, 10, 0));

  std::string error;
  ObjectPaths paths;
  auto* second = dynamic_cast<GameObject*>(paths.Resolve("#pair2", error));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->name(), "Second");
  EXPECT_FALSE(second->activeSelf());
  // Both instances come from one prefab, so each target must be the instance's own first child and
  // not the child of the other pair.
  EXPECT_EQ(second->GetComponent<Linker>()->target.get(), &second->transform().GetChild(0)->gameObject());
}

TEST_F(SceneLoadTest, ErrorsNameFileAndPointerAndBuildNothing) {
  std::vector<std::string> errors;
  // The load is additive, so the existing roots stay and an unchanged count means that nothing of
  // the broken scene was left behind.
  int before = static_cast<int>(engine->AllRoots().size());
  EXPECT_FALSE(engine->LoadNow(std::filesystem::path(HOLESHOT_TEST_FIXTURES) / "scenes/core_broken.json",
                               LoadSceneMode::Additive, &errors));
  EXPECT_EQ(static_cast<int>(engine->AllRoots().size()), before);
  // One load reports all of these together: four of them belong to the same component, so a wrong
  // field does not end the checking of the next one. The pointers count from 0, as in
  // /objects/0/components/1.
  const std::vector<std::string> expected = {
      "/objects/0/components/0/type: unknown component type \"NoSuchThing\"",
      "/objects/0/components/1/speed: expected a number, got \"fast\"",
      "/objects/0/components/1/colour: unknown field \"colour\"",
      "/objects/0/components/1/peer: reference \"#nobody\": no object with id \"nobody\"",
      "/objects/0/components/1/mood: unknown TestMood \"Furious\" (one of: Calm, Angry, Sleepy)",
      "/objects/1/lyaer: unknown field \"lyaer\"",
  };
  for (auto& e : expected) {
    bool found = false;
    // A substring search lets the line begin with the directory of the file, and leaves the order
    // of the messages open.
    for (auto& line : errors) found = found || (line.find("core_broken.json: " + e) != std::string::npos);
    EXPECT_TRUE(found) << "missing: " << e;
  }
  // With each expected text found above, equal counts mean that there was no extra message.
  EXPECT_EQ(errors.size(), expected.size());
}

TEST_F(SceneLoadTest, AReferenceHoldsOnlyTheClassesItNames) {
  ASSERT_TRUE(engine->LoadNow(std::filesystem::path(HOLESHOT_TEST_FIXTURES) / "scenes/core_ref_classes.json",
                              LoadSceneMode::Single));
  auto* chooser = GameObject::Find("Chooser")->GetComponent<Chooser>();
  EXPECT_EQ(chooser->owner.As<Keeper>(), GameObject::Find("Keeper")->GetComponent<Keeper>())
      << "an object named in a component field gives its component of an accepted class";
  ASSERT_EQ(chooser->owners.size(), 3u);
  // The field accepts several classes, and As gives the object only as the class it really has:
  // entry 0 holds a Linker, so asking it for a Keeper yields null.
  EXPECT_EQ(chooser->owners[0].As<Linker>(), GameObject::Find("Linker")->GetComponent<Linker>());
  EXPECT_EQ(chooser->owners[0].As<Keeper>(), nullptr);
  EXPECT_NE(chooser->owners[1].As<Keeper>(), nullptr);
  // An empty entry still takes its place in the list, which is why the size above is 3.
  EXPECT_FALSE(chooser->owners[2]);

  std::vector<std::string> errors;
  EXPECT_FALSE(engine->LoadNow(std::filesystem::path(HOLESHOT_TEST_FIXTURES) / "scenes/core_ref_classes_wrong.json",
                               LoadSceneMode::Single, &errors));
  // The wording depends on the field: one with a single accepted class says "is not a", one with
  // several lists them all.
  const std::vector<std::string> expected = {
      "/objects/0/components/0/peer: reference \"#plain\" is not a Linker",
      "/objects/2/components/0/owner: reference \"#plain\" is not one of Linker, Keeper",
      "/objects/2/components/0/owners/1: reference \"#chooser\" is not one of Linker, Keeper",
  };
  for (auto& e : expected) {
    bool found = false;
    for (auto& line : errors) found = found || line.find("core_ref_classes_wrong.json: " + e) != std::string::npos;
    EXPECT_TRUE(found) << "missing: " << e;
  }
  EXPECT_EQ(errors.size(), expected.size());
}

TEST_F(SceneLoadTest, SingleLoadReplacesScenesAndPersistentObjectsSurvive) {
  LoadRefs();
  GameObject* keeper = GameObject::Find("Outside");
  ASSERT_NE(keeper, nullptr);
  Object::DontDestroyOnLoad(keeper);
  // A Ref can be tested after its object is destroyed, which a raw pointer could not. The kept
  // object is held by raw pointer because it must survive, and comparing addresses later proves
  // that it is the same object and not a rebuilt one.
  Ref<GameObject> a(GameObject::Find("A"));
  engine->RequestLoad(0);
  EXPECT_TRUE(a) << "a requested load waits for the end of the frame";
  Frames(1);
  EXPECT_FALSE(a);
  EXPECT_EQ(GameObject::Find("Outside"), keeper);
  EXPECT_NE(GameObject::Find("Root"), nullptr);

  engine->RequestLoad("core_refs", LoadSceneMode::Additive);
  Frames(1);
  EXPECT_NE(GameObject::Find("Root"), nullptr) << "an additive load keeps the loaded scene";
  EXPECT_NE(GameObject::Find("A"), nullptr);
  // The two are the scene loaded by index and core_refs; the persistent scene, which holds the
  // kept object, is not counted.
  EXPECT_EQ(engine->loadedScenes().size(), 2u);
}

TEST_F(SceneLoadTest, RootMovedAwayDuringAwakeDoesNotHideTheNextOne) {
  // The counter is static, so the test looks at the difference made by this load rather than at an
  // absolute number.
  int before = Linker::created;
  ASSERT_TRUE(engine->LoadNow(std::string("core_keep"), LoadSceneMode::Single));
  EXPECT_EQ(Linker::created, before + 1) << "the root after the kept one is awoken too";
  ASSERT_NE(GameObject::Find("Kept"), nullptr);
  EXPECT_EQ(GameObject::Find("Kept")->scene(), &engine->persistentScene());
}

TEST_F(SceneLoadTest, FindsByNameTagAndType) {
  LoadRefs();
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Marker").size(), 2u);
  EXPECT_EQ(GameObject::Find("A/Child")->name(), "Child");
  // The three are A, its Child and the first pair; passing true adds the inactive second pair as
  // the fourth.
  EXPECT_EQ(Object::FindObjectsOfType<Linker>().size(), 3u) << "the inactive second pair is not found";
  EXPECT_EQ(Object::FindObjectsOfType<Linker>(true).size(), 4u);
}

}  // namespace
