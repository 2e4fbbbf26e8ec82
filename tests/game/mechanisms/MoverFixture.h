#pragma once
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/app/ScenarioRunner.h"
#include "engine/core/ObjectPaths.h"
#include "engine/core/Time.h"
#include "game/level/GameManager.h"
#include "game/mechanisms/BoxHand.h"
#include "game/mechanisms/Mover_object.h"
#include "game/menus/GameMenu.h"
#include "support/PropTableFixture.h"

/// A table of the movers' tests (the game's own prefabs in a small scene beside this file) with a
/// level driver, a menu on its HUD screen (the game is active) and the input reader, driven by the
/// pointer as a player would.
class MoverFixture : public PropTableFixture {
 protected:
  void Load(const std::string& table) {
    Time::timeScale = 1.f;
    GameManager::GameBallPushStarted = false;
    Mover_object::otherSnailMoving = false;
    BoxHand::otherHandActed = false;
    LoadTable(std::filesystem::path(__FILE__).parent_path() / table);
    runner = std::make_unique<ScenarioRunner>(*engine);
    if (GameMenu* menu = GameMenu::instance()) menu->changeDisplayState(displayStates::hudScreen);
    Frames(1);
  }
  void TearDown() override {
    runner.reset();
    PropTableFixture::TearDown();
    GameManager::GameBallPushStarted = false;
    Time::timeScale = 1.f;
  }
  template <class T>
  static T* Find(const std::string& id) {
    GameObject* object = ObjectPaths::FindById(id);
    return object ? object->GetComponent<T>() : nullptr;
  }
  static GameObject* Object(const std::string& id) { return ObjectPaths::FindById(id); }

  /// A pointer action at a world point, then one frame.
  void Pointer(const char* action, Vec2 world) {
    nlohmann::json line = {{"cmd", "pointer"}, {"action", action}, {"world", {world.x, world.y}}};
    nlohmann::json answer = runner->Execute(line.dump());
    EXPECT_TRUE(answer.value("ok", false)) << answer.dump();
    Frames(1);
  }
  /// Press, hold for a few frames and lift at the same point.
  void Tap(Vec2 at, int held = 3) {
    Pointer("down", at);
    Frames(held);
    Pointer("up", at);
  }
  /// Press at from, move to to in steps (one frame each) and lift there.
  void Swipe(Vec2 from, Vec2 to, int steps) {
    Pointer("down", from);
    for (int i = 1; i <= steps; ++i) Pointer("move", Vec2::Lerp(from, to, static_cast<float>(i) / steps));
    Pointer("up", to);
  }

  std::unique_ptr<ScenarioRunner> runner;
};
