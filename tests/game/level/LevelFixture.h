#pragma once
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "TestPaths.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/ball/Touchable.h"
#include "game/level/GameConditions.h"
#include "game/level/GameManager.h"
#include "game/level/LevelHooks.h"
#include "game/level/PlayerStats.h"
#include "game/menus/GameMenu.h"
#include "support/EngineFixture.h"

/// The neighbours of the level driver as plain values the tests steer and read.
struct FakeNeighbours {
  bool catapultHasBall = false;
  bool ballInPlay = false;
  int ballsCreated = 0;
  Ref<GameObject> nextBall;
  std::vector<std::string> sounds;                              // play()
  std::vector<std::pair<std::string, std::string>> onceSounds;  // OneTriggeredPlay()
  int holeReverts = 0;
  std::vector<float> powerChanges;
  Ref<GameObject> levelCompletedText, resetPointsText, timeAddedText;
  float timeToAdd = 5.f;
  std::vector<std::pair<Component*, float>> holeTypeChanges;

  void Install() {
    LevelHooks::mainPlayerHasBall = [this] { return catapultHasBall; };
    LevelHooks::anyBallInPlay = [this] { return ballInPlay; };
    LevelHooks::createNextBall = [this]() -> GameObject* {
      ++ballsCreated;
      return nextBall.get();
    };
    LevelHooks::playSound = [this](const std::string& s) { sounds.push_back(s); };
    LevelHooks::oneTriggeredPlay = [this](const std::string& s, const std::string& k) {
      onceSounds.emplace_back(s, k);
    };
    LevelHooks::revertHolesToInitialState = [this] { ++holeReverts; };
    LevelHooks::changeBallPower = [this](float m) { powerChanges.push_back(m); };
    LevelHooks::levelCompletedText = [this] { return &levelCompletedText; };
    LevelHooks::resetPointsText = [this] { return &resetPointsText; };
    LevelHooks::timeAddedText = [this] { return &timeAddedText; };
    LevelHooks::timeToAddByHole = [this] { return timeToAdd; };
    LevelHooks::changeHoleType = [this](Component& h, float v) { holeTypeChanges.emplace_back(&h, v); };
  }
};

/// The level fixture scene: a driver with its statistics, rules, menu and input reader.
class LevelFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    LevelHooks::Reset();
    GameMenu::LevelsRewardDictionary.clear();
    GameMenu::GameOverfailsCount = 0;
    fakes = FakeNeighbours{};
    fakes.Install();
    ASSERT_TRUE(engine->LoadNow(std::filesystem::path(HOLESHOT_TEST_FIXTURES) / "scenes/level_driver.json",
                                LoadSceneMode::Single));
    manager = GameObject::Find("GameManager")->GetComponent<GameManager>();
    stats = manager->Stats.get();
    rules = manager->LevelConditions.get();
    menu = manager->menuGroup.get();
    touch = manager->touch.get();
    GameObject* hud = GameObject::Find("Hud");
    fakes.levelCompletedText = HudChild(*hud, "LevelCompletedText");
    fakes.resetPointsText = HudChild(*hud, "ResetPointsText");
    fakes.timeAddedText = HudChild(*hud, "TimeAddedText");
  }
  void TearDown() override {
    engine.reset();
    LevelHooks::Reset();
  }

  /// A fresh engine and scene, for the next case of a table.
  void Restart() {
    TearDown();
    SetUp();
  }

  static GameObject* HudChild(GameObject& hud, const std::string& name) {
    for (auto& c : hud.children())
      if (c->name() == name) return c.get();
    return nullptr;
  }
  /// Active copies of a pop-up template under the HUD.
  static int ShownCopies(GameObject& hud, const std::string& name) {
    int n = 0;
    for (auto& c : hud.children()) n += c->name().find(name) == 0 && c->activeSelf() ? 1 : 0;
    return n;
  }

  /// Starts the scene's components and enters the HUD screen: the level is being played.
  void StartPlay() {
    Frames(1);
    menu->HudContainer();
  }
  /// Whole frames of 1/60 s for the given real seconds.
  void Seconds(float s) { Frames(static_cast<int>(s * 60.f + 0.5f)); }

  FakeNeighbours fakes;
  GameManager* manager = nullptr;
  PlayerStats* stats = nullptr;
  GameConditions* rules = nullptr;
  GameMenu* menu = nullptr;
  Touchable* touch = nullptr;
};
