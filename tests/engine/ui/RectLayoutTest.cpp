/*
 * Checks the arithmetic of UI layout from the inside out: first the scale of a canvas, then the
 * rect of a single element in a parent frame, then nested frames, and last a whole UILayout pass
 * over real objects. The first tests call ScaleFactor and Layout on detached components and need
 * no engine; the later ones build objects in a scene and read the rects that Run stored in them.
 * Rects have their origin at the bottom left, with y growing upwards.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UILayout.h"
#include "support/EngineFixture.h"

namespace {

void ExpectRect(const Rect& got, const Rect& want) {
  EXPECT_NEAR(got.x, want.x, 1e-3f);
  EXPECT_NEAR(got.y, want.y, 1e-3f);
  EXPECT_NEAR(got.width, want.width, 1e-3f);
  EXPECT_NEAR(got.height, want.height, 1e-3f);
}

struct ScaleCase {
  Vec2 screen;
  float match;
  float scale;
};

TEST(CanvasScale, BlendsWidthAndHeightRatiosLogarithmically) {
  // The reference size is 540 x 960. A 1080 x 960 screen has ratios 2 and 1, so a match of 0.5
  // gives the square root of 2. For 270 x 1920 the ratios 0.5 and 2 cancel out to 1, where a plain
  // average would give 1.25. A screen without width yields 1, not 0.
  const std::vector<ScaleCase> cases = {
      {{540, 960}, 0.f, 1.f},        {{1080, 1920}, 0.5f, 2.f}, {{1080, 960}, 0.f, 2.f},  {{1080, 960}, 1.f, 1.f},
      {{1080, 960}, 0.5f, 1.41421f}, {{540, 960}, 7.f, 1.f},    {{270, 1920}, 0.5f, 1.f}, {{0, 960}, 0.f, 1.f},
  };
  Canvas canvas;  // detached: scaling needs no scene
  for (const ScaleCase& c : cases) {
    canvas.matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas.ScaleFactor(c.screen), c.scale, 1e-4f)
        << c.screen.x << "x" << c.screen.y << " match " << c.match;
  }
}

struct LayoutCase {
  const char* what;
  Vec2 anchorMin, anchorMax, pivot, position, size, scale;
  Rect want;  // inside a parent rect (0, 0, 400, 200)
};

TEST(RectLayout, AnchorsPivotPositionSizeAndScale) {
  // Take "moved": the anchor point is (200, 100), the position shifts it to (210, 80), and half of
  // 100 x 50 is taken off for the pivot, giving (160, 55). With stretched anchors the size is
  // added to the anchored span: 400 - 20 = 380 and 200 - 40 = 160. The mirrored case still expects
  // a positive width.
  const std::vector<LayoutCase> cases = {
      {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {1, 1}, {150, 75, 100, 50}},
      {"moved", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {10, -20}, {100, 50}, {1, 1}, {160, 55, 100, 50}},
      {"top-left corner, pivot there", {0, 1}, {0, 1}, {0, 1}, {5, -5}, {20, 10}, {1, 1}, {5, 185, 20, 10}},
      {"stretched with margins", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -40}, {1, 1}, {10, 20, 380, 160}},
      {"stretched across the top", {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 30}, {1, 1}, {0, 170, 400, 30}},
      {"right half", {.5f, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0}, {1, 1}, {200, 0, 200, 200}},
      {"scaled about its pivot", {.5f, .5f}, {.5f, .5f}, {0, 0}, {0, 0}, {100, 50}, {2, .5f}, {200, 100, 200, 25}},
      {"mirrored", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {-1, 1}, {150, 75, 100, 50}},
  };
  RectTransform::Frame parent;
  parent.local = {0, 0, 400, 200};
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.what);
    RectTransform rt;
    rt.anchorMin = c.anchorMin;
    rt.anchorMax = c.anchorMax;
    rt.pivot = c.pivot;
    rt.anchoredPosition = c.position;
    rt.sizeDelta = c.size;
    ExpectRect(rt.Layout(parent, c.scale).ToCanvas(), c.want);
  }
}

TEST(RectLayout, ChildrenFollowTheirParentsScaleAndPosition) {
  RectTransform::Frame root;
  root.local = {0, 0, 400, 200};
  RectTransform panel;  // 200 x 100 in the middle, shown at half size about its centre
  panel.sizeDelta = {200, 100};
  // The scale acts about the pivot: 200 x 100 shrinks to 100 x 50 around the centre (200, 100), so
  // the left bottom corner lands on (150, 75).
  RectTransform::Frame panelFrame = panel.Layout(root, {0.5f, 0.5f});
  ExpectRect(panelFrame.ToCanvas(), {150, 75, 100, 50});
  RectTransform corner;  // the panel's top-right 40 x 20
  corner.anchorMin = corner.anchorMax = corner.pivot = {1, 1};
  corner.sizeDelta = {40, 20};
  // The panel's top right corner is at (250, 125) on the canvas. The child's 40 x 20 is halved by
  // the panel's scale to 20 x 10 and hangs from that corner, hence (230, 115).
  ExpectRect(corner.Layout(panelFrame, {1, 1}).ToCanvas(), {230, 115, 20, 10});
}

class CanvasLayoutTest : public EngineFixture {};

TEST_F(CanvasLayoutTest, CanvasCoversTheScreenInReferenceUnits) {
  GameObject* canvasObject = GameObject::Create("Canvas");
  canvasObject->AddComponent<Canvas>()->matchWidthOrHeight = 0.5f;
  auto* canvasRect = canvasObject->AddComponent<RectTransform>();
  canvasRect->sizeDelta = {5, 5};  // ignored: a canvas is the screen
  GameObject* bar = GameObject::Create("Bar", &canvasObject->transform());
  auto* rt = bar->AddComponent<RectTransform>();
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 0};
  rt->pivot = {0.5f, 0};
  rt->sizeDelta = {0, 100};

  UILayout layout;
  // Both ratios are 2, so the scale is 2: rect() stays in canvas units, 540 x 960, while
  // screenRect() is in pixels and turns the bar's 540 x 100 into 1080 x 200.
  layout.Run({1080, 1920});
  ExpectRect(canvasRect->rect(), {0, 0, 540, 960});
  ExpectRect(rt->rect(), {0, 0, 540, 100});
  ExpectRect(rt->screenRect(), {0, 0, 1080, 200});
  ASSERT_EQ(layout.elements().size(), 2u);
  EXPECT_EQ(layout.elements()[1].object, bar) << "children after their parents";

  bar->SetActive(false);
  // Run starts its element list afresh, so a second pass leaves one element rather than adding to
  // the two before.
  layout.Run({1080, 1920});
  EXPECT_EQ(layout.elements().size(), 1u) << "inactive objects are not laid out";
}

TEST_F(CanvasLayoutTest, AnAspectKeepsThePortraitAreaCentredOnAnyWindow) {
  GameObject* canvasObject = GameObject::Create("Canvas");
  auto* canvas = canvasObject->AddComponent<Canvas>();
  canvas->aspect = 540.f / 960.f;
  GameObject* bar = GameObject::Create("Bottom bar", &canvasObject->transform());
  auto* rt = bar->AddComponent<RectTransform>();
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 0};
  rt->pivot = {0.5f, 0};
  rt->sizeDelta = {0, 100};

  UILayout layout;
  // The portrait area fills the height of 960 and is 540 wide, which leaves (1920 - 540) / 2 = 690
  // pixels on either side.
  layout.Run({1920, 960});  // landscape: pillarboxed, same scale as a 540 x 960 window
  EXPECT_NEAR(canvas->scaleFactor(), 1.f, 1e-4f);
  ExpectRect(rt->screenRect(), {690, 0, 540, 100});
  // Here the width limits the area: 540 x 960 in a height of 1920 leaves 480 pixels below it, so
  // the bar starts there and not at the window's edge.
  layout.Run({540, 1920});  // taller: letterboxed
  ExpectRect(rt->screenRect(), {0, 480, 540, 100});
  layout.Run({540, 960});
  ExpectRect(rt->screenRect(), {0, 0, 540, 100});
}

}  // namespace
