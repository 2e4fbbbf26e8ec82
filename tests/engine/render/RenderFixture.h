#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SpriteRenderer.h"
#include "support/EngineFixture.h"

/// A headless engine with a camera of 100 pixels per unit over the 540 x 960 target: world (0, 0)
/// is pixel (270, 480), one world unit is 100 pixels, y up.
class RenderFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    render = engine->GetModule<RenderModule>();
    ASSERT_NE(render, nullptr);
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    camera = cam->AddComponent<Camera>();
    camera->orthographicSize = 4.8f;
    camera->backgroundColor = Color::black();
  }

  SpriteRenderer* AddSprite(const std::string& name, Vec2 at, const std::string& sprite = "render_square",
                            Color color = Color::white()) {
    GameObject* g = GameObject::Create(name);
    g->transform().SetPosition(at);
    auto* s = g->AddComponent<SpriteRenderer>();
    s->sprite = sprite;
    s->color = color;
    return s;
  }

  /// The colour drawn at a world point, after drawing the frame.
  Color At(Vec2 world) {
    render->DrawFrame();
    return render->graphics().ReadPixel(static_cast<int>(270.f + world.x * 100.f),
                                        static_cast<int>(480.f - world.y * 100.f));
  }

  static void ExpectColor(Color actual, Color expected, const std::string& where) {
    EXPECT_NEAR(actual.r, expected.r, 0.03f) << where;
    EXPECT_NEAR(actual.g, expected.g, 0.03f) << where;
    EXPECT_NEAR(actual.b, expected.b, 0.03f) << where;
  }

  RenderModule* render = nullptr;
  Camera* camera = nullptr;
};
