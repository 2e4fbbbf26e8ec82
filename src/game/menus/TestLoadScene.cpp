/*
 * Forwards two test actions to the engine as scene requests by number, and registers both so that
 * they can be found by name.
 */
#include "game/menus/TestLoadScene.h"

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"

HOLESHOT_COMPONENT(TestLoadScene);

void TestLoadScene::LoadScene1() { Engine::Get().RequestLoad(1); }

void TestLoadScene::LoadScene2() { Engine::Get().RequestLoad(2); }

void TestLoadScene::Describe(ClassBuilder& t) {
  t.Method("LoadScene1", &TestLoadScene::LoadScene1)
      .Method("LoadScene2", &TestLoadScene::LoadScene2)
      .Summary("Test buttons: load the scenes with build index 1 and 2.");
}
