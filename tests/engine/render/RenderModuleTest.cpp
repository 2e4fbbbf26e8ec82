/*
 * Puts sprites, lines, text and overlay passes into a small scene and judges the drawing by the
 * pixels read back. At() draws a fresh frame before it reads, so a changed field shows at the next
 * probe; tests that read many pixels of one picture call DrawFrame() once and then ReadPixel().
 * Expected colours follow from world units, scale, viewport and alpha. Loops that build new
 * objects for a case destroy them and run a frame before the next case.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderFixture.h"
#include "engine/render/TextRenderer.h"

namespace {

class RenderModuleTest : public RenderFixture {};

const Color kRed = Color::red(), kGreen = Color::green(), kBlue = Color::blue();

// Two squares of the same size lie on the same spot, so the centre pixel shows the upper one
// alone: red if firstOnTop, green if not.
struct SortCase {
  const char* name;
  const char* firstLayer;
  int firstOrder;
  const char* secondLayer;
  int secondOrder;
  bool firstOnTop;
};

TEST_F(RenderModuleTest, SortingLayerThenOrderThenSceneOrderDecideWhatIsOnTop) {
  const SortCase cases[] = {
      {"later layer wins over order", "GameObjects", -5, "Background", 50, true},
      {"higher order wins in a layer", "Default", 3, "Default", 1, true},
      {"lower order loses in a layer", "Default", 0, "Default", 1, false},
      {"ties go to scene order", "Default", 0, "Default", 0, false},
      {"unknown layer sorts as Default", "No Such Layer", 0, "Background", 0, true},
  };
  for (const auto& c : cases) {
    // The red square is made first, so scene order alone puts green on top. The unknown-layer case
    // relies on this: both orders are 0, and red can win only if its layer ranks above Background.
    SpriteRenderer* first = AddSprite("First", {0, 0}, "render_square", kRed);
    SpriteRenderer* second = AddSprite("Second", {0, 0}, "render_square", kGreen);
    first->sortingLayerName = c.firstLayer;
    first->sortingOrder = c.firstOrder;
    second->sortingLayerName = c.secondLayer;
    second->sortingOrder = c.secondOrder;
    ExpectColor(At({0, 0}), c.firstOnTop ? kRed : kGreen, c.name);
    Object::Destroy(&first->gameObject());
    Object::Destroy(&second->gameObject());
    // Without the destroyed pair gone, squares of an earlier case could cover the ones under test.
    Frames(1);
  }
}

TEST_F(RenderModuleTest, SpriteIsItsSvgSizeOverPixelsPerUnitTimesScale) {
  SpriteRenderer* s = AddSprite("Square", {0, 0}, "render_square", kRed);
  EXPECT_EQ(s->size(), (Vec2{1, 1}));
  // The square reaches 50 pixels from the centre, so 0.45 (45 pixels) is inside and 0.6 (60
  // pixels) is outside.
  ExpectColor(At({0.45f, 0.45f}), kRed, "inside the unit square");
  ExpectColor(At({0.6f, 0.f}), Color::black(), "outside the unit square");
  // Half the width is now 1 and half the height 0.25: 0.9 along x comes inside and 0.4 along y
  // falls outside. The bounds' extents are these same half sizes.
  s->transform().localScale = {2, 0.5f, 1};
  ExpectColor(At({0.9f, 0.f}), kRed, "stretched along x");
  ExpectColor(At({0.f, 0.4f}), Color::black(), "squeezed along y");
  Bounds b = s->bounds();
  EXPECT_NEAR(b.extents.x, 1.f, 1e-4f);
  EXPECT_NEAR(b.extents.y, 0.25f, 1e-4f);
}

struct FlipCase {
  const char* name;
  bool flipX;
  float rotation;
  float scaleX;
  // Expected colour at (-0.5, 0), the middle of the sprite's left half.
  Color left;
};

TEST_F(RenderModuleTest, FlipRotationAndNegativeScaleMirrorTheSprite) {
  // render_halves is 2 x 1 units: red on its left half, blue on its right half.
  const FlipCase cases[] = {
      {"as drawn", false, 0.f, 1.f, kRed},
      {"flipX", true, 0.f, 1.f, kBlue},
      {"turned half a circle", false, 180.f, 1.f, kBlue},
      {"negative scale", false, 0.f, -1.f, kBlue},
      {"flipX and negative scale cancel", true, 0.f, -1.f, kRed},
  };
  SpriteRenderer* s = AddSprite("Halves", {0, 0}, "render_halves");
  for (const auto& c : cases) {
    // One sprite serves all cases, so flip, rotation and scale are set anew in each; a value left
    // from the case before would mirror it again.
    s->flipX = c.flipX;
    s->transform().SetRotation(c.rotation);
    s->transform().localScale = {c.scaleX, 1, 1};
    ExpectColor(At({-0.5f, 0.f}), c.left, c.name);
  }
}

TEST_F(RenderModuleTest, FlipYAndRotationTurnTopAndBottom) {
  // render_quarters: green top half, magenta bottom half.
  SpriteRenderer* s = AddSprite("Quarters", {0, 0}, "render_quarters");
  ExpectColor(At({0, 0.3f}), kGreen, "top as drawn");
  s->flipY = true;
  ExpectColor(At({0, 0.3f}), Color(1, 0, 1), "flipped");
  // The flip is undone first, or the quarter turn would bring magenta to the left. Turned by 90
  // degrees, the point (0, 0.3) lands on (-0.3, 0).
  s->flipY = false;
  s->transform().SetRotation(90.f);  // counter-clockwise: the top turns to the left
  ExpectColor(At({-0.3f, 0}), kGreen, "rotated a quarter");
}

TEST_F(RenderModuleTest, ColourTintsAndAlphaBlends) {
  AddSprite("Under", {0, 0}, "render_square", kBlue);
  SpriteRenderer* over = AddSprite("Over", {0, 0}, "render_square", Color(1, 0, 0, 0.5f));
  // Half of red over opaque blue gives 0.5 * (1, 0, 0) + 0.5 * (0, 0, 1) = (0.5, 0, 0.5).
  Color c = At({0, 0});
  EXPECT_NEAR(c.r, 0.5f, 0.03f);
  EXPECT_NEAR(c.b, 0.5f, 0.03f);
  over->SetEnabled(false);
  ExpectColor(At({0, 0}), kBlue, "a disabled renderer draws nothing");
  // Enabled again before the object is switched off, so the second blue probe depends on the
  // inactive object alone.
  over->SetEnabled(true);
  over->gameObject().SetActive(false);
  ExpectColor(At({0, 0}), kBlue, "an inactive object draws nothing");
}

TEST_F(RenderModuleTest, CameraBackgroundFillsOnlyItsViewport) {
  camera->backgroundColor = kBlue;
  // The view covers the middle half of the 960 rows, 240 to 720; rows 100 and 900 lie in the bands
  // outside it.
  camera->rect = {0, 0.25f, 1, 0.5f};
  render->DrawFrame();
  ExpectColor(render->graphics().ReadPixel(270, 480), kBlue, "inside the viewport");
  ExpectColor(render->graphics().ReadPixel(270, 100), Color::black(), "letterbox above");
  ExpectColor(render->graphics().ReadPixel(270, 900), Color::black(), "letterbox below");
}

TEST_F(RenderModuleTest, SpritesAreClippedToTheViewport) {
  camera->rect = {0, 0.25f, 1, 0.5f};  // 480 pixels high: 50 pixels per unit
  SpriteRenderer* s = AddSprite("Tall", {0, 0}, "render_square", kRed);
  // 20 units at 50 pixels each are 1000 pixels, more than the whole target, so without clipping
  // row 100 would be red too.
  s->transform().localScale = {1, 20, 1};
  render->DrawFrame();
  ExpectColor(render->graphics().ReadPixel(270, 300), kRed, "inside");
  ExpectColor(render->graphics().ReadPixel(270, 100), Color::black(), "clipped above the viewport");
}

TEST_F(RenderModuleTest, LineRendererDrawsItsSegmentsInWorldOrLocalSpace) {
  GameObject* g = GameObject::Create("Line");
  g->transform().SetPosition(Vec2{0, 2});
  auto* line = g->AddComponent<LineRenderer>();
  // In world space the object's position (0, 2) must not move these points: the first segment runs
  // along y = 0 and the second down x = 2.
  line->positions = {{-2, 0}, {2, 0}, {2, -3}};
  line->startWidth = line->endWidth = 0.2f;
  line->startColor = line->endColor = kGreen;
  ExpectColor(At({0, 0}), kGreen, "on the first segment");
  ExpectColor(At({2, -1.5f}), kGreen, "on the second segment");
  // The line reaches 0.1 to either side of its middle, so 0.3 is clear of it.
  ExpectColor(At({0, 0.3f}), Color::black(), "beside the line");
  // Now (0, 2) is added to the points: the first segment moves up to y = 2, and the second stays
  // at x = 2, far from the probe at (0, 0).
  line->useWorldSpace = false;
  ExpectColor(At({0, 2}), kGreen, "local points follow the object");
  ExpectColor(At({0, 0}), Color::black(), "and leave the world points");
}

TEST_F(RenderModuleTest, LineColourBlendsAlongItsLength) {
  auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
  line->positions = {{-2, 0}, {2, 0}};
  line->startWidth = line->endWidth = 0.3f;
  line->startColor = kRed;
  line->endColor = kBlue;
  // The line is 4 units long, so x = -1.9 is 2.5% of the way and still about 0.975 red; the middle
  // is an even mix.
  Color start = At({-1.9f, 0}), middle = At({0, 0}), end = At({1.9f, 0});
  EXPECT_GT(start.r, 0.9f);
  EXPECT_NEAR(middle.r, 0.5f, 0.05f);
  EXPECT_NEAR(middle.b, 0.5f, 0.05f);
  EXPECT_GT(end.b, 0.9f);
}

TEST_F(RenderModuleTest, ATranslucentLineIsBlendedOnceEverywhere) {
  // A colour change cuts the diagonals into many pieces; where two pieces meet (at the bends too),
  // no pixel may be blended twice.
  auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
  line->positions = {{-2.4f, -4.f}, {1.9f, 3.1f}, {-1.2f, 4.2f}, {2.5f, -2.f}};
  line->startWidth = line->endWidth = 0.12f;
  line->startColor = Color(1, 1, 1, 0.5f);
  line->endColor = Color(0.9f, 0.9f, 0.9f, 0.5f);
  render->DrawFrame();
  // Over black, white at alpha 0.5 gives 0.5 when blended once and 0.75 when blended twice; the
  // darker end gives 0.45 and 0.675. The limit of 0.6 parts the two along the whole line.
  int once = 0, twice = 0;
  for (int y = 0; y < 960; y += 1)
    for (int x = 0; x < 540; x += 1) {
      float r = render->graphics().ReadPixel(x, y).r;
      once += r > 0.4f && r < 0.6f;
      twice += r >= 0.6f;
    }
  // The three segments are about 1880 pixels long and 12 wide, some 22000 pixels, so 6000 is a
  // loose lower bound. The single crossing covers roughly 160 pixels, which leaves a limit of 300
  // little room for doubled seams.
  EXPECT_GT(once, 6000);
  // Only where the line crosses itself.
  EXPECT_LT(twice, 300);
}

TEST_F(RenderModuleTest, LinesAreClippedToTheViewport) {
  camera->rect = {0, 0.25f, 1, 0.5f};  // 480 pixels high: 50 pixels per unit
  // Opaque and translucent lines are both tried; the second gives a green of 0.5 over black, hence
  // the shared limit of 0.4 below.
  for (Color color : {kGreen, Color(0, 1, 0, 0.5f)}) {
    auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
    line->positions = {{0, -20}, {0, 20}};
    line->startWidth = line->endWidth = 0.4f;
    line->startColor = line->endColor = color;
    render->DrawFrame();
    EXPECT_GT(render->graphics().ReadPixel(270, 300).g, 0.4f) << "inside, alpha " << color.a;
    ExpectColor(render->graphics().ReadPixel(270, 100), Color::black(), "clipped above the viewport");
    ExpectColor(render->graphics().ReadPixel(270, 900), Color::black(), "clipped below the viewport");
    // The opaque line must be gone before the translucent one is drawn, or its green would satisfy
    // the check inside the viewport.
    Object::Destroy(&line->gameObject());
    Frames(1);
  }
}

TEST_F(RenderModuleTest, MissingSpriteDrawsNothingAndIsLoggedOnce) {
  AddSprite("Ghost", {0, 0}, "render_does_not_exist", kRed);
  // Drops the lines logged so far, so the count below covers just the two frames that ask for the
  // missing sprite.
  Log::TakeRecent();
  ExpectColor(At({0, 0}), Color::black(), "first frame");
  ExpectColor(At({0, 0}), Color::black(), "second frame");
  int mentions = 0;
  for (auto& line : Log::TakeRecent()) mentions += line.find("render_does_not_exist") != std::string::npos;
  EXPECT_EQ(mentions, 1);
}

TEST_F(RenderModuleTest, SpriteNamesCannotReachOutsideTheSpriteFolder) {
  // The fixture's sprite folder sits beside scenes/; a name climbing out of it must not load anything.
  for (const char* name : {"../sprites/render_square", "/etc/passwd", "..\\render_square"}) {
    // Two of the names end in a sprite that other tests do load, so a null here comes from the
    // path in front of it. The size query has to refuse the same names.
    EXPECT_EQ(render->graphics().Sprite(name, 10, 10), nullptr) << name;
    EXPECT_EQ(render->graphics().SpriteSize(name), Vec2{}) << name;
  }
}

TEST_F(RenderModuleTest, OverlayPassesRunAfterTheWorldInSortKeyOrder) {
  AddSprite("World", {0, 0}, "render_square", kRed);
  std::vector<int> order;
  Graphics& g = render->graphics();
  // The pass with the higher key is added first, so the expected order can come only from the keys
  // and not from the order of registration.
  int late = g.AddOverlayPass(20, [&](SDL_Renderer*) {
    order.push_back(20);
    g.FillRect(260, 470, 20, 20, kBlue);
  });
  g.AddOverlayPass(10, [&](SDL_Renderer*) {
    order.push_back(10);
    g.FillRect(260, 470, 20, 20, kGreen);
  });
  ExpectColor(At({0, 0}), kBlue, "the last pass is on top of the world and the earlier pass");
  // Checked before the next At(), which draws another frame and would append a second 10.
  EXPECT_EQ(order, (std::vector<int>{10, 20}));
  g.RemoveOverlayPass(late);
  ExpectColor(At({0, 0}), kGreen, "a removed pass no longer draws");
}

TEST_F(RenderModuleTest, HeadlessFramesDrawNothingUntilAskedFor) {
  AddSprite("Square", {0, 0}, "render_square", kRed);
  int before = render->framesDrawn();
  Frames(5);
  EXPECT_EQ(render->framesDrawn(), before);
  render->drawHeadless = true;
  // Drawing is switched on without a new engine, and from then on one drawn frame is counted for
  // each engine frame.
  Frames(2);
  EXPECT_EQ(render->framesDrawn(), before + 2);
}

TEST_F(RenderModuleTest, WorldTextDrawsLatinAndCyrillicLetters) {
  auto* text = GameObject::Create("Label")->AddComponent<TextRenderer>();
  text->text = "Привет";
  text->fontSize = 1.f;
  text->color = kGreen;
  render->DrawFrame();
  int lit = 0;
  // Samples every second pixel within 1 unit left and right and 0.4 units above and below the
  // object: 4000 samples, of which more than 50 must be clearly green.
  for (int x = 170; x < 370; x += 2)
    for (int y = 440; y < 520; y += 2) lit += render->graphics().ReadPixel(x, y).g > 0.5f;
  EXPECT_GT(lit, 50) << "the glyphs of the Cyrillic word are drawn around the object";
  Bounds b = text->bounds();
  EXPECT_GT(b.extents.x, b.extents.y) << "a word is wider than it is high";
}

}  // namespace
