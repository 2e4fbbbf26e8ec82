#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/Graphics.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderFixture.h"

namespace {

struct SpriteCase {
  const char* sprite;
  Vec2 at;
  float rotation;
  float scaleX, scaleY;
  Color color;
  bool flipX, flipY;
};

/// The off-screen target draws its sprites by blitting run-length surfaces; a window draws the same
/// tinted and turned copies as textures. Both must put the same pixels in the same places.
class SurfacePoseTest : public RenderFixture {
 protected:
  std::vector<Uint8> Frame(bool surfaces) {
    Graphics& g = render->graphics();
    g.SetSurfacePoses(surfaces);
    render->DrawFrame();
    std::vector<Uint8> pixels(static_cast<std::size_t>(g.width()) * g.height() * 4);
    SDL_RenderReadPixels(g.renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), g.width() * 4);
    return pixels;
  }

  void AddScene() {
    const SpriteCase cases[] = {
        // larger than any kept copy: drawn straight from the raster in both
        {"render_square", {0.2f, 0.1f}, 10.f, 6.f, 6.f, Color(1.f, 0.9f, 0.8f, 0.25f), false, false},
        {"render_square", {0.f, 0.f}, 0.f, 0.5f, 0.5f, Color(0.2f, 0.8f, 0.3f), false, false},
        {"render_disc", {0.123f, 1.456f}, 0.f, 1.3f, 1.3f, Color::white(), false, false},
        {"render_disc", {-2.77f, 0.5f}, 33.f, 1.f, 1.f, Color(1.f, 0.5f, 0.2f, 0.6f), false, false},
        {"render_halves", {2.6f, -1.31f}, -70.f, 0.6f, 0.6f, Color::white(), true, false},
        {"render_quarters", {-1.05f, -2.2f}, 12.f, 0.7f, 0.9f, Color(0.9f, 0.9f, 1.f, 0.8f), false, true},
        {"render_halves", {0.4f, -3.2f}, 140.f, 0.5f, 0.5f, Color::white(), true, true},
        {"render_disc", {1.1f, 3.3f}, 0.f, -1.2f, 1.2f, Color::white(), false, false},
        {"render_disc", {0.3f, 4.75f}, 200.f, 2.f, 2.f, Color(0.5f, 1.f, 1.f, 0.9f), false, false},
        {"render_square", {0.f, 0.f}, 0.f, 6.f, 0.1f, Color(0.f, 0.f, 1.f, 0.5f), false, false},
        // opaque copies over the screen's corner, the viewport's edges and the left edge: copied row by row
        {"render_halves", {2.5f, -4.6f}, 0.f, 1.f, 1.f, Color(0.9f, 0.9f, 0.9f), false, false},
        {"render_quarters", {-1.4f, 4.7f}, 0.f, 0.8f, 0.6f, Color::white(), true, false},
        {"render_halves", {-2.9f, -0.7f}, 0.f, 0.5f, 0.7f, Color::white(), false, true},
    };
    int order = 0;
    for (const auto& c : cases) {
      SpriteRenderer* s = AddSprite(c.sprite, c.at, c.sprite, c.color);
      s->transform().SetRotation(c.rotation);
      s->transform().localScale = {c.scaleX, c.scaleY, 1};
      s->flipX = c.flipX;
      s->flipY = c.flipY;
      s->sortingOrder = order += 2;
    }
    // A translucent line sorted between the sprites: it is filled by the renderer, the sprites are not.
    auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
    line->positions = {{-2.5f, -4}, {2.5f, 4}};
    line->startWidth = line->endWidth = 0.3f;
    line->startColor = line->endColor = Color(1, 1, 1, 0.5f);
    line->sortingOrder = 9;
  }

  /// Pixels whose channels differ by more than rounding between the two frames.
  static int Unlike(const std::vector<Uint8>& a, const std::vector<Uint8>& b) {
    int n = 0;
    for (std::size_t i = 0; i < a.size(); i += 4) {
      int d = 0;
      for (std::size_t c = 0; c < 4; ++c) d = std::max(d, std::abs(a[i + c] - b[i + c]));
      n += d > 10;
    }
    return n;
  }
};

TEST_F(SurfacePoseTest, SurfacesDrawWhatTexturesDrawOverTheWholeScreen) {
  camera->backgroundColor = Color(0.3f, 0.4f, 0.5f);
  AddScene();
  Frames(1);
  std::vector<Uint8> textures = Frame(false), surfaces = Frame(true);
  EXPECT_EQ(Unlike(textures, surfaces), 0);
  EXPECT_GT(render->graphics().cachedPoseCount(), 0u);
  std::vector<Uint8> background(surfaces.size(), 255);
  for (std::size_t i = 0; i < background.size(); i += 4) {
    background[i] = 77;
    background[i + 1] = 102;
    background[i + 2] = 128;
  }
  EXPECT_GT(Unlike(surfaces, background), 100000) << "the frame shows the scene";
}

TEST_F(SurfacePoseTest, SurfacesKeepToTheCameraViewport) {
  camera->backgroundColor = Color(0.3f, 0.4f, 0.5f);
  camera->rect = {0.1f, 0.2f, 0.7f, 0.55f};
  AddScene();
  Frames(1);
  std::vector<Uint8> textures = Frame(false), surfaces = Frame(true);
  EXPECT_EQ(Unlike(textures, surfaces), 0);
  // Outside the viewport everything stays black.
  Color corner = render->graphics().ReadPixel(530, 10);
  EXPECT_LT(corner.r + corner.g + corner.b, 0.01f);
}

}  // namespace
