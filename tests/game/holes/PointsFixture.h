#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "engine/app/AppOptions.h"
#include "engine/app/Platform.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectPaths.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/audio/AudioCollection.h"
#include "game/holes/FireworksLevelFinishStatic.h"
#include "game/holes/PopupPointsText.h"
#include "game/level/GameConditions.h"
#include "game/level/PlayerStats.h"
#include "game/localisation/Localisation.h"
#include "game/menus/BaseHudMenu.h"

/// A headless engine over the shipped content with a small level of its own: a level driver, a
/// sound collection, the pop-up template, the fireworks, crystals of 25 (at the origin) and 40
/// points (x -6) and a bumper (x 6). A second scene holds a pop-up and fireworks of its own.
class PointsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEchoToStderr(false);
    Time::timeScale = 1.f;
    engine = std::make_unique<Engine>(HOLESHOT_CONTENT_DIR);
    AppOptions options;
    options.headless = true;
    options.contentDir = HOLESHOT_CONTENT_DIR;
    Platform::Install(*engine, options);
    Load("points_level.json");
    stats = PlayerStats::_instance.get();
    rules = GameConditions::instance();
  }
  void TearDown() override { engine.reset(); }
  void Load(const std::string& file) {
    std::vector<std::string> errors;
    ASSERT_TRUE(engine->LoadNow(std::filesystem::path(__FILE__).parent_path() / file, LoadSceneMode::Single, &errors))
        << (errors.empty() ? "" : errors.front());
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Frame(1.f / 60.f);
  }
  void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.f + 0.5f)); }

  /// Keys of the sounds asked for since the last call.
  static std::vector<std::string> Sounds() {
    std::vector<std::string> keys;
    if (AudioModule* audio = AudioModule::Current())
      for (auto& entry : audio->log().Take()) keys.push_back(entry.key);
    return keys;
  }
  /// A stand-in for the player's ball: a dynamic body with its solid circle and its larger trigger
  /// circle, like the shipped ball, let go at the point.
  static GameObject* Ball(Vec2 at, const std::string& tag = "PlayerBall") {
    GameObject* ball = GameObject::Create("Ball");
    ball->SetTag(tag);
    ball->transform().SetPosition(Vec3(at.x, at.y));
    ball->AddComponent<Rigidbody2D>();
    ball->AddComponent<CircleCollider2D>()->radius = 0.2f;
    auto* reach = ball->AddComponent<CircleCollider2D>();
    reach->radius = 0.55f;
    reach->isTrigger = true;
    return ball;
  }
  /// The shown pop-up copies (not the template), in scene order.
  static std::vector<PopupPointsText*> ShownPopups() {
    std::vector<PopupPointsText*> shown;
    for (PopupPointsText* popup : Object::FindObjectsOfType<PopupPointsText>())
      if (popup->is_showed) shown.push_back(popup);
    return shown;
  }

  std::unique_ptr<Engine> engine;
  PlayerStats* stats = nullptr;
  GameConditions* rules = nullptr;
};
