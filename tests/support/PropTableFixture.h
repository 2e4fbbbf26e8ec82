#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/AppOptions.h"
#include "engine/app/Platform.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/audio/AudioCollection.h"

/// A headless engine over the shipped content (so the game's own prefabs are used) with a small
/// table scene of the test's own, loaded by path.
class PropTableFixture : public ::testing::Test {
 protected:
  /// Loads the table and runs its first frame (the components' Start).
  void LoadTable(const std::filesystem::path& file) {
    Log::SetEchoToStderr(false);
    AudioCollection::ResetRun();  // a table's sound collection names its own sounds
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
    AudioCollection::ResetRun();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Frame(1.f / 60.f);
  }
  void Seconds(float s) { Frames(static_cast<int>(s * 60.f + 0.5f)); }

  std::unique_ptr<Engine> engine;
};
