#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "engine/app/AppOptions.h"
#include "engine/app/Platform.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RunStatics.h"

/// A headless engine over the test fixtures (tests/fixtures is laid out like content/). The engine
/// starts a new run; tearing down resets the run's statics again, so no test leaves any behind.
class EngineFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEchoToStderr(false);
    Log::TakeRecent();
    engine = std::make_unique<Engine>(HOLESHOT_TEST_FIXTURES);
    AppOptions options;
    options.headless = true;
    options.contentDir = HOLESHOT_TEST_FIXTURES;
    if (installPlatform) Platform::Install(*engine, options);
  }
  void TearDown() override {
    engine.reset();
    RunStatics::ResetAll();
  }

  void Frames(int n, float dt = 1.f / 60.f) {
    for (int i = 0; i < n; ++i) engine->Frame(dt);
  }

  bool installPlatform = true;
  std::unique_ptr<Engine> engine;
};

/// Records life-cycle calls as "name:Hook" lines.
inline std::vector<std::string>& CallLog() {
  static std::vector<std::string> log;
  return log;
}
