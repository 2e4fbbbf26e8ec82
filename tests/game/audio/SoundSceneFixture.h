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
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/audio/AudioCollection.h"
#include "game/audio/MultipleSndObjLoader.h"

/// A headless run over a small content folder of its own: a level with an "Audio source" and an
/// AudioCollection, the two sound scenes and a handful of short clips.
class SoundSceneFixture : public ::testing::Test {
 protected:
  static std::filesystem::path Content() {
    return std::filesystem::path(HOLESHOT_TEST_FIXTURES).parent_path() / "game" / "audio" / "content";
  }
  void SetUp() override {
    Log::SetEchoToStderr(false);
    Log::TakeRecent();
    engine = std::make_unique<Engine>(Content());
    AppOptions options;
    options.headless = true;
    options.contentDir = Content();
    Platform::Install(*engine, options);
  }
  void TearDown() override { engine.reset(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Frame(1.f / 60.f);
  }
  void Seconds(float t) { Frames(static_cast<int>(t * 60.f + 0.5f)); }
  AudioCollection& LoadLevel() {
    EXPECT_TRUE(engine->LoadNow(0));
    AudioCollection* c = AudioCollection::Instance();
    EXPECT_NE(c, nullptr);
    AudioModule::Current()->log().Take();
    return *c;
  }
  /// Loads the effects scene on top of the level and lets its loader run.
  void LoadEffects() {
    MultipleSndObjLoader::LoadSndCollection();
    Frames(1);
  }
  /// The clips asked for since the last call, as "clip" or "clip (loop)".
  std::vector<std::string> Played() {
    std::vector<std::string> out;
    for (auto& e : AudioModule::Current()->log().Take()) out.push_back(e.clip + (e.loop ? " (loop)" : ""));
    return out;
  }

  std::unique_ptr<Engine> engine;
};
