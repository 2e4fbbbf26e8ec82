#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "engine/app/AppOptions.h"
#include "engine/app/Platform.h"
#include "engine/app/ScenarioRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/ball/Ball.h"
#include "game/ball/MainPlayer.h"
#include "game/level/GameManager.h"
#include "game/level/PlayerStats.h"
#include "game/menus/GameMenu.h"
#include "support/SoundProbe.h"

/// The ball table: the game's own catapult and ball prefabs (content/) in a walled field of the
/// test fixtures, with a level driver, rules, menu, input reader and sound collection, driven
/// through the scenario runner as a player would.
class BallFixture : public ::testing::Test {
 public:
  static constexpr float kDt = 1.f / 60.f;
  const Vec2 hookPosition{0.f, -2.5f};

  void SetUp() override {
    Log::SetEchoToStderr(false);
    Log::TakeRecent();
    engine = std::make_unique<Engine>(HOLESHOT_CONTENT_DIR);
    AppOptions options;
    options.headless = true;
    options.contentDir = HOLESHOT_CONTENT_DIR;
    Platform::Install(*engine, options);
    ASSERT_TRUE(engine->LoadNow(std::filesystem::path(HOLESHOT_TEST_FIXTURES) / "scenes/ball_table.json",
                                LoadSceneMode::Single));
    runner = std::make_unique<ScenarioRunner>(*engine);
    Frames(1);

    menu()->changeDisplayState(displayStates::hudScreen);
    Frames(1);
  }
  void TearDown() override {
    runner.reset();
    engine.reset();
    Time::timeScale = 1.f;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Frame(kDt);
  }
  void Seconds(float t) { Frames(static_cast<int>(t / kDt + 0.5f)); }
  nlohmann::json Run(const std::string& line) {
    nlohmann::json answer = runner->Execute(line);
    EXPECT_TRUE(answer.value("ok", false)) << line << " -> " << answer.dump();
    return answer;
  }
  void Pointer(const char* action, Vec2 world) {
    Run(std::string(R"({"cmd":"pointer","action":")") + action + R"(","world":[)" + std::to_string(world.x) + "," +
        std::to_string(world.y) + "]}");
    Frames(1);
  }
  /// Press on the ball, move the finger to `to` over a few frames and hold there.
  void Pull(Vec2 to) {
    Pointer("down", hookPosition);
    Frames(1);
    for (int i = 1; i <= 4; ++i) Pointer("move", hookPosition + (to - hookPosition) * (static_cast<float>(i) / 4.f));
    Frames(2);
  }
  void Release(Vec2 at) { Pointer("up", at); }

  /// The active ball of the scene (the one on the table, not a template).
  Ball* ball() const { return Object::FindObjectOfType<Ball>(); }
  Vec2 ballPosition() const { return ball()->rb->position(); }
  MainPlayer* catapult() const { return MainPlayer::instance(); }
  GameMenu* menu() const { return Object::FindObjectOfType<GameMenu>(); }
  PlayerStats* stats() const { return PlayerStats::_instance.get(); }
  /// Keys of the sounds played since the last call.
  static std::vector<std::string> Sounds() { return SoundProbe::Keys(); }
  static bool Sounded(const std::vector<std::string>& keys, const std::string& key) {
    return SoundProbe::Count(keys, key) > 0;
  }

  std::unique_ptr<Engine> engine;
  std::unique_ptr<ScenarioRunner> runner;
};
