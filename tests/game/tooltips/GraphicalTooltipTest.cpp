/*
 * Places help pictures on a test table and checks when they show, hide and disappear. A picture
 * needs a first push, a game in play, the ball in its area and a prop in the fitting state. Most
 * steps set these conditions directly through shared game state and the picture's own fields; one
 * test moves a real ball through the area instead. Time is advanced by the fixture's frames and
 * seconds, so changes are checked after at least one frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/hazards/DoorsForSwitcher.h"
#include "game/holes/BaseHoleObject.h"
#include "game/tooltips/GraphicalTooltip.h"
#include "game/tooltips/TooltipTableFixture.h"

namespace {

class GraphicalTooltipTest : public TooltipTableFixture {
 public:  // the cases' steps reach into the table
  // The push flag is static and outlives a test, so it is set again for each one; tests that need
  // the time before the push clear it themselves.
  void SetUp() override {
    TooltipTableFixture::SetUp();
    GameManager::GameBallPushStarted = true;
  }
  /// A picture with an arrow and a round area at a point, belonging to a prop of the table.
  GraphicalTooltip* MakePicture(Kind kind, Vec2 at, const char* prop) {
    GameObject* object = GameObject::Create("Picture");
    object->transform().SetPosition(at);
    object->AddComponent<SpriteRenderer>()->sprite = "tip_magnet";
    auto* area = object->AddComponent<CircleCollider2D>();
    area->radius = 1.f;
    area->isTrigger = true;
    GameObject* arrow = GameObject::Create("Arrow", &object->transform());
    arrow->AddComponent<SpriteRenderer>()->sprite = "tip_arrow";
    auto* picture = object->AddComponent<GraphicalTooltip>();
    picture->Type = kind;
    picture->Arrow = arrow;
    // Without a prop the field keeps its initial value, which the case of a hole picture without a
    // hole relies on.
    if (prop) picture->AssignetGateObject = Find(prop);
    return picture;
  }
  // Both conditions are needed: a picture can be hidden by its renderer alone while its object
  // stays active and may show again.
  static bool Visible(const GraphicalTooltip* p) {
    return p->gameObject().activeInHierarchy() && p->GetComponent<SpriteRenderer>()->enabled();
  }
  static bool ArrowShown(const GraphicalTooltip* p) { return p->Arrow && p->Arrow->activeInHierarchy(); }
};

TEST_F(GraphicalTooltipTest, APictureShowsWhileTheBallIsNearAndItsPropIsInTheStateItExplains) {
  struct Case {
    const char* name;
    Kind kind;
    const char* prop;
    std::function<void(GraphicalTooltipTest&)> state;
    bool visible;
  };
  // The table and its hole are shared by all cases, and the steps below change this same
  // component.
  auto* hole = Find("hole")->GetComponent<BaseHoleObject>();
  const Case cases[] = {
      {"a magnet that is there", Kind::magnet, "magnet", {}, true},
      {"a magnet that is gone", Kind::magnet, "magnet", [](auto& t) { t.Find("magnet")->SetActive(false); }, false},
      {"the switcher's door shut", Kind::switchedDoor, "switcher", {}, true},
      {"the switcher's door open", Kind::switchedDoor, "switcher",
       [](auto& t) {
         // The parameter's type is generic here, so the template keyword is needed for the
         // compiler to read the angle bracket as a template argument.
         auto* door = t.Find("door")->template GetComponent<DoorsForSwitcher>();
         door->activatedState = true;
         // The loop restores the magnet and the hole but not this door. A case that needs it shut
         // has to stand before this one.
         door->OpenDoors();
       },
       false},
      {"a hole still of its first kind", Kind::HolePoint, "hole", {}, true},
      {"a hole that changed its kind", Kind::HolePoint, "hole",
       [hole](auto&) { hole->currentHoletype = PointTargetType::_100pt; }, false},
      {"a hole picture without a hole", Kind::HolePoint, nullptr, {}, true},
      {"a gold hole", Kind::GoldHole, "hole",
       [hole](auto&) { hole->currentHoletype = PointTargetType::GoldGameFinish; }, true},
      {"a hole not yet gold", Kind::GoldHole, "hole", {}, false},
      {"a kind with no picture rules", Kind::Teleport, "prop", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Undoes what the steps of earlier cases did to the magnet and the hole.
    Find("magnet")->SetActive(true);
    hole->currentHoletype = PointTargetType::random;
    GameManager::GameBallPushStarted = false;  // as at every level's start
    GraphicalTooltip* picture = MakePicture(c.kind, {0.f, -60.f}, c.prop);
    Frames(2);
    GameManager::GameBallPushStarted = true;
    // The change comes after the picture has run its first frames, so it must notice a prop that
    // changes later. Cases without a step have an empty function, which must not be called.
    if (c.state) c.state(*this);
    Seconds(1.f);
    EXPECT_FALSE(Visible(picture)) << "hidden while the ball is away";
    // Set by hand in place of a ball entering the area, so the prop's state is the one thing that
    // decides the result.
    picture->IsBallInArea = true;
    Frames(2);
    EXPECT_EQ(Visible(picture), c.visible);
    EXPECT_EQ(ArrowShown(picture), c.visible);
    Object::Destroy(&picture->gameObject());
    Frames(1);
  }
}

TEST_F(GraphicalTooltipTest, ThreeSecondsOfBeingSeenInAllRetireItForTheLevel) {
  GraphicalTooltip* picture = MakePicture(Kind::magnet, {0.f, -80.f}, "magnet");
  // The ball starts four units below a picture whose area has radius 1, well outside it.
  Rigidbody2D* ball = FloatingBall({0.f, -84.f});
  Frames(2);
  // MakePicture sets neither tag nor layer, so the component must have done it in its first
  // frames.
  EXPECT_EQ(picture->gameObject().tag(), "Tooltips");
  EXPECT_EQ(picture->gameObject().layer, 16);
  ball->SetPosition({0.f, -80.f});
  Seconds(2.f);
  EXPECT_TRUE(picture->IsBallInArea);
  EXPECT_TRUE(Visible(picture));
  ball->SetPosition({0.f, -84.f});
  // Time away must not count: with these two seconds the total would be four, and the picture
  // would already be gone.
  Seconds(2.f);
  EXPECT_FALSE(Visible(picture));
  EXPECT_TRUE(picture->gameObject().activeSelf()) << "two seconds seen so far";
  ball->SetPosition({0.f, -80.f});
  // Two seconds and 0.9 make 2.9, just short of the three-second limit; the 0.2 that follows makes
  // 3.1 and passes it.
  Seconds(0.9f);
  EXPECT_TRUE(Visible(picture));
  Seconds(0.2f);
  EXPECT_FALSE(picture->gameObject().activeSelf()) << "gone for the rest of the level";
  EXPECT_FALSE(ArrowShown(picture));
}

TEST_F(GraphicalTooltipTest, PicturesWaitForTheFirstPushAndPlayAndGoWhenHelpIsOff) {
  GraphicalTooltip* picture = MakePicture(Kind::magnet, {0.f, -100.f}, "magnet");
  GameManager::GameBallPushStarted = false;
  Frames(2);
  picture->IsBallInArea = true;
  Frames(2);
  EXPECT_FALSE(Visible(picture)) << "no ball has been pushed yet";
  // The ball stays in the area from here on, so the pause alone must keep the picture hidden.
  GameManager::GameBallPushStarted = true;
  menu->changeDisplayState(displayStates::GamePausedScreen);
  Frames(2);
  EXPECT_FALSE(Visible(picture)) << "not while the game stands";
  EXPECT_FALSE(ArrowShown(picture));
  // Help is switched off while the game is still paused; HudContainer then returns to play, where
  // the next frame acts on it.
  menu->TooltipChange(false);
  menu->HudContainer();
  Frames(1);
  EXPECT_FALSE(picture->gameObject().activeSelf()) << "help off: its first frame in play removes it";
}

}  // namespace
