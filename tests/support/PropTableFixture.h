#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "engine/app/AppOptions.h"
#include "engine/app/Platform.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RunStatics.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

/// A headless engine over the shipped content (so the game's own prefabs are used) with a small
/// table scene of the test's own, loaded by path. Each table is a new run of the game.
class PropTableFixture : public ::testing::Test {
 protected:
  /// Loads the table and runs its first frame (the components' Start).
  void LoadTable(const std::filesystem::path& file) {
    Log::SetEchoToStderr(false);
    engine = std::make_unique<Engine>(HOLESHOT_CONTENT_DIR);
    AppOptions options;
    options.headless = true;
    options.contentDir = HOLESHOT_CONTENT_DIR;
    Platform::Install(*engine, options);
    std::vector<std::string> errors;
    ASSERT_TRUE(engine->LoadNow(file, LoadSceneMode::Single, &errors)) << (errors.empty() ? "" : errors.front());
    Frames(1);
  }
  void TearDown() override {
    engine.reset();
    RunStatics::ResetAll();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Frame(1.f / 60.f);
  }
  void Seconds(float s) { Frames(static_cast<int>(s * 60.f + 0.5f)); }

  /// A weightless stand-in for the player's ball at a point, moving at velocity: its solid circle,
  /// and with reach also the larger trigger circle the shipped ball has.
  static Rigidbody2D* FloatingBall(Vec2 at, Vec2 velocity = {}, bool reach = false) {
    GameObject* ball = GameObject::Create("Ball");
    ball->SetTag("PlayerBall");
    ball->transform().SetPosition(at);
    auto* body = ball->AddComponent<Rigidbody2D>();
    body->gravityScale = 0.f;
    body->SetVelocity(velocity);
    ball->AddComponent<CircleCollider2D>()->radius = 0.2f;
    if (reach) {
      auto* trigger = ball->AddComponent<CircleCollider2D>();
      trigger->radius = 0.55f;
      trigger->isTrigger = true;
    }
    return body;
  }

  std::unique_ptr<Engine> engine;
};
