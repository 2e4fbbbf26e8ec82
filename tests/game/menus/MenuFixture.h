#pragma once
#include <filesystem>
#include <string>

#include "TestPaths.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/store/KeyValueStore.h"
#include "game/level/GameConditions.h"
#include "game/level/GameManager.h"
#include "game/level/PlayerStats.h"
#include "game/menus/GameMenu.h"
#include "game/menus/GamePauseContainer.h"
#include "game/menus/HudContainerScript.h"
#include "game/progress/PlayerPrefsHook.h"
#include "support/EngineFixture.h"

/// The menu fixture scene: a level driver, its menu with every screen container, and one of each
/// kept container. The store is in memory, fresh for each test.
class MenuFixture : public EngineFixture {
 protected:
  void SetUp() override {
    KeyValueStore::Current().Close();
    EngineFixture::SetUp();
    Load();
  }
  void TearDown() override {
    EngineFixture::TearDown();
    KeyValueStore::Current().Close();
    Time::timeScale = 1.f;
  }

  /// (Re)loads the scene, as the next scene load of the run would.
  void Load() {
    ASSERT_TRUE(engine->LoadNow(std::filesystem::path(HOLESHOT_TEST_FIXTURES) / "scenes/menu_machine.json",
                                LoadSceneMode::Single));
    manager = GameObject::Find("GameManager")->GetComponent<GameManager>();
    stats = manager->Stats.get();
    rules = manager->LevelConditions.get();
    menu = manager->menuGroup.get();
    Frames(1);  // Start
  }

  /// Finds an object by its scene id path, active or not.
  GameObject* Obj(const std::string& name) const {
    for (GameObject* root : engine->AllRoots())
      if (GameObject* found = Search(*root, name)) return found;
    return nullptr;
  }
  bool Shown(const std::string& name) const {
    GameObject* o = Obj(name);
    return o && o->activeInHierarchy();
  }
  void Seconds(float s) { Frames(static_cast<int>(s * 60.f + 0.5f)); }

  GameManager* manager = nullptr;
  PlayerStats* stats = nullptr;
  GameConditions* rules = nullptr;
  GameMenu* menu = nullptr;

 private:
  static GameObject* Search(GameObject& o, const std::string& name) {
    if (o.name() == name) return &o;
    for (auto& c : o.children())
      if (GameObject* found = Search(*c, name)) return found;
    return nullptr;
  }
};
