#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/ball/Ball.h"
#include "game/ball/MainPlayer.h"
#include "game/ball/Touchable.h"
#include "game/holes/BaseHoleObject.h"
#include "game/level/GameConditions.h"
#include "game/level/GameManager.h"
#include "game/level/PlayerStats.h"
#include "game/menus/GameMenu.h"
#include "game/menus/HudContainerScript.h"
#include "support/EngineFixture.h"
#include "support/SoundProbe.h"

/// The level fixture scene: a driver with its statistics, rules, menu, input reader, sound
/// collection, catapult and ball, the menu's HUD templates and a kept HUD. Every neighbour of the
/// driver is the real one; the tests steer them through their own fields.
class LevelFixture : public EngineFixture {
 protected:
  /// The sounds the driver plays.
  static inline const std::vector<std::string> kSounds{"3bells", "ptwiiing-Vanto-8805_hifi",
                                                       "idg-zoop-intermed-2814_hifi", "pickup_powerup", "SSWEEP08"};

  void SetUp() override {
    EngineFixture::SetUp();
    ASSERT_TRUE(engine->LoadNow(std::filesystem::path(HOLESHOT_TEST_FIXTURES) / "scenes/level_driver.json",
                                LoadSceneMode::Single));
    SoundProbe::Provide(kSounds);
    manager = GameObject::Find("GameManager")->GetComponent<GameManager>();
    stats = manager->Stats.get();
    rules = manager->LevelConditions.get();
    menu = manager->menuGroup.get();
    touch = manager->touch.get();
    catapult = GameObject::Find("Catapult")->GetComponent<MainPlayer>();
    ball = manager->plBall->GetComponent<Ball>();
    keptHud = GameMenu::hudContainerScriptStatic.get();
  }

  /// A fresh engine and scene, for the next case of a table.
  void Restart() {
    TearDown();
    SetUp();
  }

  /// Active copies of a pop-up template under the HUD.
  static int ShownCopies(GameObject& hud, const std::string& name) {
    int n = 0;
    for (auto& c : hud.children()) n += c->name().find(name) == 0 && c->activeSelf() ? 1 : 0;
    return n;
  }
  /// A hole of the given kind, set up in the next frame.
  static BaseHoleObject* MakeHole(const char* name, PointTargetType kind) {
    auto* hole = GameObject::Create(name)->AddComponent<BaseHoleObject>();
    hole->_type = kind;
    return hole;
  }
  /// Whether the scene's ball counts as launched and still in play.
  void BallInPlay(bool inPlay) { ball->isPushed = inPlay; }

  /// Starts the scene's components and enters the HUD screen: the level is being played.
  void StartPlay() {
    Frames(1);
    menu->HudContainer();
  }
  /// Whole frames of 1/60 s for the given real seconds.
  void Seconds(float s) { Frames(static_cast<int>(s * 60.f + 0.5f)); }

  GameManager* manager = nullptr;
  PlayerStats* stats = nullptr;
  GameConditions* rules = nullptr;
  GameMenu* menu = nullptr;
  Touchable* touch = nullptr;
  MainPlayer* catapult = nullptr;
  Ball* ball = nullptr;
  HudContainerScript* keptHud = nullptr;
};
