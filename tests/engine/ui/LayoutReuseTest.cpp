/*
 * Checks that a UILayout kept from run to run gives the same result as one made from nothing, and
 * that it skips work when the UI has not changed. The comparison tests run a kept layout, change
 * the scene, run it again and take a picture of the result, then do the same with a fresh layout
 * over the same objects. The other tests go through the engine's UIModule, counting its layouts or
 * pressing widgets, or look at what remains after an object is destroyed. Computed rects live on
 * the scene's components and are shared by the layouts, so the order of runs and pictures matters.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UIModule.h"
#include "engine/ui/UiFixture.h"

namespace {

constexpr Vec2 kReuseScreen{540.f, 960.f};

/// The widgets fixture with its list made taller than its view (so it scrolls), and a panel that
/// starts switched off.
struct ReuseWidgets {
  GameObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
  Toggle* sound = nullptr;
  Image* soundImage = nullptr;
  Image* checkImage = nullptr;
  Slider* volume = nullptr;
  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
  RectTransform* row = nullptr;
  // Made by LoadWidgets and not by the scene; it stays null if the canvas or the content was not
  // found.
  GameObject* hidden = nullptr;
};

/// What readers of a layout see: its elements, and each laid-out rect and canvas scale.
struct LayoutPicture {
  // Copies, so that a later run of a layout cannot change a picture already taken.
  std::vector<UIElement> elements;
  std::vector<Rect> rects, screenRects;
  std::vector<Vec2> pixelsPerUnit;
  std::vector<float> canvasScales;
};

// Elements come from the layout, but rects and scales are read from the components, so the picture
// shows whichever layout ran last. Take it straight after the run it is meant to record. An
// element without a RectTransform adds no rect, so indexes into `rects` need not match those into
// `elements`.
LayoutPicture PictureOf(const UILayout& layout) {
  LayoutPicture p;
  p.elements = layout.elements();
  for (const UIElement& e : p.elements) {
    if (auto* rt = e.object->GetComponent<RectTransform>()) {
      p.rects.push_back(rt->rect());
      p.screenRects.push_back(rt->screenRect());
      p.pixelsPerUnit.push_back(rt->pixelsPerUnit());
    }
    if (auto* c = e.object->GetComponent<Canvas>()) p.canvasScales.push_back(c->scaleFactor());
  }
  return p;
}

// Exact comparison with no tolerance: both layouts work from the same inputs, so even a small
// drift in the kept one counts as a difference.
bool SameRect(const Rect& a, const Rect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// The fresh picture is the expected one. A failed ASSERT leaves this helper but not the calling
// test, so the remaining cases still run; it also keeps the loops from indexing past the shorter
// list.
void ExpectSamePicture(const LayoutPicture& got, const LayoutPicture& fresh) {
  ASSERT_EQ(got.elements.size(), fresh.elements.size());
  for (std::size_t i = 0; i < got.elements.size(); ++i) {
    const UIElement &a = got.elements[i], &b = fresh.elements[i];
    SCOPED_TRACE(b.object->name());
    EXPECT_EQ(a.object, b.object);
    EXPECT_TRUE(SameRect(a.rect, b.rect));
    EXPECT_EQ(a.clipped, b.clipped);
    // The clip rect is compared just for clipped elements; for the others its value does not
    // matter here.
    if (b.clipped) {
      EXPECT_TRUE(SameRect(a.clip, b.clip));
    }
    EXPECT_EQ(a.scaleFactor, b.scaleFactor);
    EXPECT_TRUE(a.scale == b.scale);
    EXPECT_EQ(a.raycast, b.raycast);
  }
  // PictureOf fills rects, screenRects and pixelsPerUnit together, so this one size check covers
  // all three.
  ASSERT_EQ(got.rects.size(), fresh.rects.size());
  for (std::size_t i = 0; i < got.rects.size(); ++i) {
    EXPECT_TRUE(SameRect(got.rects[i], fresh.rects[i])) << "rect " << i;
    EXPECT_TRUE(SameRect(got.screenRects[i], fresh.screenRects[i])) << "screen rect " << i;
    EXPECT_TRUE(got.pixelsPerUnit[i] == fresh.pixelsPerUnit[i]) << "pixels per unit " << i;
  }
  EXPECT_EQ(got.canvasScales, fresh.canvasScales);
}

class LayoutReuseTest : public UiFixture {
 protected:
  // Lookups may give null, so callers assert the pointers they use before going on. The table
  // tests call this once per case, which sets the scene up anew before the next change.
  ReuseWidgets LoadWidgets() {
    Load("ui_widgets");
    ReuseWidgets w;
    w.canvas = Get<Canvas>("#canvas");
    w.canvasObject = w.canvas ? &w.canvas->gameObject() : nullptr;
    w.sound = Get<Toggle>("#sound");
    w.soundImage = Get<Image>("#sound");
    w.checkImage = Get<Image>("#check");
    w.volume = Get<Slider>("#volume");
    w.scroll = Get<ScrollRect>("#scroll");
    w.content = Get<RectTransform>("#content");
    w.row = Get<RectTransform>("#row");
    if (w.canvas && w.content) {
      // Changed before any test's own layout runs, so the taller content belongs to the starting
      // state and not to the change under test.
      w.content->sizeDelta.y = 640.f;
      w.hidden = GameObject::Create("Hidden", &w.canvasObject->transform());
      w.hidden->AddComponent<RectTransform>()->sizeDelta = {120.f, 60.f};
      w.hidden->AddComponent<Image>();
      w.hidden->SetActive(false);
    }
    return w;
  }
};

struct ReuseCase {
  const char* what;
  // A plain function pointer, so the lambdas capture nothing and reach the scene through the
  // argument.
  void (*change)(ReuseWidgets&);
  // Screen size for the runs after the change. The resize case gives another size and leaves the
  // scene alone, so the size is all that differs there.
  Vec2 screen = kReuseScreen;
};

// After each kind of change, the layout that was kept from frame to frame must show readers
// exactly what a layout made afresh shows.
TEST_F(LayoutReuseTest, AfterEachKindOfChangeTheRectsAreThoseOfAFreshLayout) {
  const ReuseCase cases[] = {
      {"nothing changed", [](ReuseWidgets&) {}},
      {"anchorMin", [](ReuseWidgets& w) { w.row->anchorMin.x = 0.2f; }},
      {"anchorMax",
       [](ReuseWidgets& w) {
         w.row->anchorMax = {0.8f, 1.f};
       }},
      {"pivot",
       [](ReuseWidgets& w) {
         w.row->pivot = {0.f, 0.f};
       }},
      {"anchoredPosition", [](ReuseWidgets& w) { w.row->anchoredPosition.x += 7.f; }},
      {"sizeDelta", [](ReuseWidgets& w) { w.content->sizeDelta.y = 900.f; }},
      {"local scale",
       [](ReuseWidgets& w) {
         w.row->gameObject().transform().localScale = {0.5f, 2.f, 1.f};
       }},
      {"a computed rect moved by hand",
       [](ReuseWidgets& w) {
         // This alters a computed rect while the anchors and sizes it comes from stay as they
         // were. A kept layout that compared just those inputs would leave the shifted rect in
         // place, 12 units off the fresh one.
         w.content->ShiftComputed({0.f, 12.f});
       }},
      {"an object switched off", [](ReuseWidgets& w) { w.volume->gameObject().SetActive(false); }},
      {"an object switched on", [](ReuseWidgets& w) { w.hidden->SetActive(true); }},
      {"a graphic disabled", [](ReuseWidgets& w) { w.soundImage->SetEnabled(false); }},
      {"a graphic no longer a raycast target", [](ReuseWidgets& w) { w.checkImage->raycastTarget = false; }},
      {"a widget added", [](ReuseWidgets& w) { w.content->gameObject().AddComponent<Button>(); }},
      {"reparented", [](ReuseWidgets& w) { w.row->gameObject().transform().SetParent(&w.volume->transform(), false); }},
      {"sibling order", [](ReuseWidgets& w) { w.scroll->gameObject().transform().SetAsFirstSibling(); }},
      {"scrolled to a position", [](ReuseWidgets& w) { w.scroll->SetVerticalNormalizedPosition(0.25f); }},
      {"scrolled by a drag",
       [](ReuseWidgets& w) {
         w.scroll->OnDrag({{200.f, 300.f}, {0.f, 30.f}, {200.f, 270.f}});
       }},
      {"scrolled by the wheel",
       [](ReuseWidgets& w) {
         w.scroll->OnScroll({0.f, -1.f});
       }},
      {"a slider's value", [](ReuseWidgets& w) { w.volume->value = 0.8f; }},
      {"the screen resized", [](ReuseWidgets&) {}, {1080.f, 1200.f}},
      {"a canvas's scale", [](ReuseWidgets& w) { w.canvas->constantScaleFactor = 1.5f; }},
      {"a canvas's aspect", [](ReuseWidgets& w) { w.canvas->aspect = 1.f; }},
      {"a canvas switched off", [](ReuseWidgets& w) { w.canvas->SetEnabled(false); }},
      {"a new canvas",
       [](ReuseWidgets&) {
         // The popup did not exist during the earlier runs, so the kept layout has to discover a
         // new root canvas with its own children, not just refresh the one it knows.
         GameObject* popup = GameObject::Create("Popup");
         popup->AddComponent<Canvas>()->sortingOrder = 5;
         popup->AddComponent<RectTransform>();
         GameObject* button = GameObject::Create("Ok", &popup->transform());
         button->AddComponent<RectTransform>()->anchoredPosition = {30.f, -40.f};
         button->AddComponent<Image>();
         button->AddComponent<Button>();
       }},
  };
  for (const ReuseCase& c : cases) {
    SCOPED_TRACE(c.what);
    ReuseWidgets w = LoadWidgets();
    ASSERT_TRUE(w.canvas && w.sound && w.soundImage && w.checkImage && w.volume && w.scroll && w.content && w.row);
    UILayout kept;
    // The first run builds the layout and the second meets an unchanged scene. The change
    // therefore hits a layout that has already had the chance to reuse its results.
    kept.Run(kReuseScreen);
    kept.Run(kReuseScreen);
    c.change(w);
    kept.Run(c.screen);
    // Must come before the fresh run, which computes the rects on the same components. Taken
    // later, this picture would hold the fresh values and the rects would match whatever the kept
    // layout had done.
    LayoutPicture got = PictureOf(kept);
    UILayout fresh;
    fresh.Run(c.screen);
    ExpectSamePicture(got, PictureOf(fresh));
  }
}

struct HeldCanvasCase {
  const char* what;
  // `holder` is the root object above the canvas. It is passed separately because ReuseWidgets
  // knows nothing of it.
  void (*change)(ReuseWidgets&, GameObject& holder);
};

// The canvas held below a root that is not a canvas: changes above the canvas, beside it under the
// same root, or moving it elsewhere, must all show as a fresh layout would.
TEST_F(LayoutReuseTest, ACanvasHeldBelowAnotherRootIsLaidOutAfreshWhenItsRootChanges) {
  const HeldCanvasCase cases[] = {
      {"the holder switched off", [](ReuseWidgets&, GameObject& holder) { holder.SetActive(false); }},
      {"a sibling added beside the canvas",
       [](ReuseWidgets&, GameObject& holder) {
         // The new object is outside the canvas's own subtree, though under the same root.
         GameObject::Create("Beside", &holder.transform())->AddComponent<RectTransform>();
       }},
      {"the canvas moved out to a root of its own",
       [](ReuseWidgets& w, GameObject&) { w.canvasObject->transform().SetParent(nullptr, false); }},
      {"the canvas moved under a new canvas",
       [](ReuseWidgets& w, GameObject&) {
         GameObject* outer = GameObject::Create("Outer");
         outer->AddComponent<Canvas>()->constantScaleFactor = 2.f;
         w.canvasObject->transform().SetParent(&outer->transform(), false);
       }},
      {"a switched-off canvas above it torn down (it becomes a root canvas)",
       [](ReuseWidgets&, GameObject& holder) { Object::Destroy(holder.GetComponent<Canvas>()); }},
  };
  for (const HeldCanvasCase& c : cases) {
    SCOPED_TRACE(c.what);
    ReuseWidgets w = LoadWidgets();
    ASSERT_TRUE(w.canvas);
    GameObject* holder = GameObject::Create("Holder");
    // Switched off, this canvas leaves the holder a root that does not act as one, and it gives
    // the last case a component to destroy.
    holder->AddComponent<Canvas>()->SetEnabled(false);
    w.canvasObject->transform().SetParent(&holder->transform(), false);
    UILayout kept;
    kept.Run(kReuseScreen);
    kept.Run(kReuseScreen);
    c.change(w, *holder);
    Frames(1);  // a destroy is carried out at the end of the frame
    kept.Run(kReuseScreen);
    LayoutPicture got = PictureOf(kept);
    UILayout fresh;
    fresh.Run(kReuseScreen);
    ExpectSamePicture(got, PictureOf(fresh));
  }
}

// Balls, props and effects come and go in most frames of play; the UI is not laid out again for
// them, but is for a change inside its own trees.
TEST_F(LayoutReuseTest, ObjectsComingAndGoingOutsideTheCanvasesLeaveTheLayoutAsItIs) {
  ReuseWidgets w = LoadWidgets();
  ASSERT_TRUE(w.row);
  auto* ui = engine->GetModule<UIModule>();
  ASSERT_NE(ui, nullptr);
  // Lets the newly loaded scene settle, so that its first layout is not counted after `before` is
  // read.
  Frames(2);
  const long long before = ui->layout().layoutsDone();
  GameObject* ball = GameObject::Create("Ball");
  GameObject* trail = GameObject::Create("Trail", &ball->transform());
  Frames(1);
  trail->SetActive(false);
  // Detached, the trail becomes a root of its own and is not destroyed along with the ball, so it
  // needs its own Destroy below.
  trail->transform().SetParent(nullptr, false);
  Object::Destroy(ball);
  Object::Destroy(trail);
  // The destroys take effect at the end of the first frame; the second frame is the one that
  // starts with the objects gone.
  Frames(2);
  EXPECT_EQ(ui->layout().layoutsDone(), before) << "laid out again for objects outside every canvas";
  // The counterpart to the check above: a count that never moved would pass that one, so a change
  // inside the canvas has to raise it.
  GameObject::Create("Badge", &w.row->transform())->AddComponent<RectTransform>();
  Frames(1);
  EXPECT_GT(ui->layout().layoutsDone(), before) << "an object added inside the canvas went unseen";
}

TEST_F(LayoutReuseTest, AnObjectTornDownIsNoLongerLaidOut) {
  ReuseWidgets w = LoadWidgets();
  ASSERT_TRUE(w.row);
  UILayout kept;
  kept.Run(kReuseScreen);
  // The address is kept for comparison alone. Once the frame has ended the object is freed, and
  // `row` must not be dereferenced.
  GameObject* row = &w.row->gameObject();
  Object::Destroy(row);
  Frames(1);  // freed at the end of the frame
  kept.Run(kReuseScreen);
  for (const UIElement& e : kept.elements()) EXPECT_NE(e.object, row);
  UILayout fresh;
  fresh.Run(kReuseScreen);
  // Equal counts show that the row's removal did not cost other elements their place, nor leave
  // extra ones behind.
  EXPECT_EQ(kept.elements().size(), fresh.elements().size());
}

TEST_F(LayoutReuseTest, AStillUIIsNotLaidOutAgainButItsWidgetsStayCurrent) {
  ReuseWidgets w = LoadWidgets();
  ASSERT_TRUE(w.volume && w.soundImage);
  auto* ui = engine->GetModule<UIModule>();
  ASSERT_NE(ui, nullptr);
  // Links the toggle to its image so that the toggle's state shows as a tint. It is set before the
  // settling frames, which keeps it out of the count.
  w.sound->targetGraphic = w.soundImage;
  Frames(2);
  long long before = ui->layout().layoutsDone();
  Frames(10);
  EXPECT_EQ(ui->layout().layoutsDone(), before) << "nothing changed, yet the canvases were laid out again";
  // A widget's tint follows its state in every frame, laid out again or not.
  w.sound->interactable = false;
  Frames(1);
  EXPECT_TRUE(w.soundImage->tint == w.sound->disabledColor);
}

TEST_F(LayoutReuseTest, AWidgetMovedDuringTheFrameIsPressedWhereItNowIs) {
  ReuseWidgets w = LoadWidgets();
  ASSERT_TRUE(w.sound);
  auto* rt = w.sound->GetComponent<RectTransform>();
  Frames(1);
  // A copy, because the rect is computed again after the move and the old place is still needed
  // for the first press.
  const Rect before = rt->screenRect();
  const Vec2 oldCentre{before.x + before.width * 0.5f, before.y + before.height * 0.5f};
  const bool wasOn = w.sound->isOn;
  rt->anchoredPosition.x += 2.f * before.width;  // well clear of where it was
  // No Frames call stands between the move and this press, so hit testing cannot rely on the rects
  // of the last frame. With those, the toggle would still be found here and would flip.
  Down(oldCentre);
  Up(oldCentre);
  EXPECT_EQ(w.sound->isOn, wasOn) << "pressed where the toggle was";
  // Read again after the first press, by which time the rect has to show the new place; the second
  // press is aimed from it.
  const Rect now = rt->screenRect();
  const Vec2 newCentre{now.x + now.width * 0.5f, now.y + now.height * 0.5f};
  Down(newCentre);
  Up(newCentre);
  // The first click left isOn at `wasOn`, so a single click that lands flips it to the other
  // value.
  EXPECT_NE(w.sound->isOn, wasOn) << "not pressed where the toggle is";
}

}  // namespace
