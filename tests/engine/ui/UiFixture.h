/*
 * Lets UI tests load a scene, find its components by path and play pointer input. Load and the
 * pointer helpers each run a frame before returning, so a test can check the effect straight away.
 */
#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectPaths.h"
#include "engine/input/Input.h"
#include "engine/ui/UiProbe.h"
#include "support/EngineFixture.h"

/// A headless engine with a UI scene loaded (the fixtures' canvases are 540 x 960, as the screen).
class UiFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The list is static and would otherwise still hold the previous test's notes.
    UiProbe::Notes().clear();
  }
  void TearDown() override {
    Input::touchMode = false;
    EngineFixture::TearDown();
  }
  void Load(const std::string& scene) {
    // A failed ASSERT leaves Load alone; the calling test body carries on.
    ASSERT_TRUE(engine->LoadNow(scene, LoadSceneMode::Single)) << scene;
    Frames(1);
  }
  template <class T>
  T* Get(const std::string& path) {
    std::string error;
    ObjectPaths paths;
    auto* object = dynamic_cast<GameObject*>(paths.Resolve(path, error));
    EXPECT_NE(object, nullptr) << path << ": " << error;
    // An unknown path records a failure, but a missing component gives a silent null, so callers
    // check the result.
    return object ? object->GetComponent<T>() : nullptr;
  }
  /// One pointer event, then one frame.
  void Pointer(Input::PointerAction action, Vec2 screen) {
    Input::QueuePointer(action, screen);
    Frames(1);
  }
  void Down(Vec2 p) { Pointer(Input::PointerAction::Down, p); }
  void Move(Vec2 p) { Pointer(Input::PointerAction::Move, p); }
  void Up(Vec2 p) { Pointer(Input::PointerAction::Up, p); }
};
