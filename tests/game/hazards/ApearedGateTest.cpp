/*
 * Presses, drags and fires balls at gate columns and checks their position, drawing, collision and
 * sound. One number per column, currentStateVal, ties these together: 0 is fully raised, 1 is
 * fully lowered, and past kHiddenFrom the column is no longer solid. The tests change it by a
 * pointer drag, by ChangeGateState or directly by StateOperate, and each way reaches a different
 * set of columns. A drag also sets the shared IsGateTouched flag, which has to be cleared on every
 * way a drag can end. Many case tables build on the state left by the case before, so their order
 * matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio/AudioCollection.h"
#include "game/ball/Touchable.h"
#include "game/hazards/ApearedGate.h"
#include "game/hazards/SwitchedSprite.h"
#include "game/mechanisms/MagnetObj.h"
#include "game/mechanisms/MoverFixture.h"
#include "support/SoundProbe.h"

namespace {

/// Three gate columns under one parent with their handle beside them, a magnet button near the
/// handle, and far away a lone column with a column target below it, driven by the pointer.
class ApearedGateTest : public MoverFixture {
 protected:
  void SetUp() override {
    Load("../hazards/gate_table.json");
    SoundProbe::Provide({"columnsUp"});
    Seconds(0.6f);  // the columns go down half a second after the start
    // The result is dropped on purpose: sounds from the start-up lowering must not count in the
    // rumble test.
    SoundProbe::Keys();
  }
  static std::vector<ApearedGate*> Row() {
    return {Find<ApearedGate>("gateLeft"), Find<ApearedGate>("gateMid"), Find<ApearedGate>("gateRight")};
  }
  /// The change of position a vertical pointer movement of dy world units makes.
  static float StateChangeFor(float dy) {
    // Subtracting two projected points cancels the camera's own position and leaves the movement
    // in pixels. The sign is turned because an upward drag raises the column, which means a
    // smaller state value.
    Camera* camera = Camera::main();
    float pixels = camera->WorldToScreenPoint(Vec3(0, dy, 0)).y - camera->WorldToScreenPoint(Vec3(0, 0, 0)).y;
    return -pixels * Touchable::instance()->sceneResolutionDeltaCoeff;
  }
  /// Press at from, move up or down by dy in steps (one frame each), and lift there.
  void DragBy(Vec2 from, float dy, int steps = 6) { Swipe(from, from + Vec2{0, dy}, steps); }
  // A column without a collider counts as not solid.
  static bool Solid(ApearedGate* gate) { return gate->Colide2D && gate->Colide2D->enabled(); }
  static std::string Layer(ApearedGate* gate) { return gate->SWreference->sr->sortingLayerName; }
};

TEST_F(ApearedGateTest, EveryColumnFollowsADragOnAColumnOrOnTheHandle) {
  for (ApearedGate* gate : Row()) {
    EXPECT_FLOAT_EQ(gate->currentStateVal, 1.f) << "lowered after the start";
    EXPECT_FALSE(Solid(gate));
  }
  struct Case {
    const char* name;
    Vec2 pressAt;
    float dy;
  };
  const Case cases[] = {
      {"the handle, up a little", {-2.f, -2.f}, 0.3f},
      {"the handle, up to the top", {-2.f, -2.f}, 2.f},
      {"the left column, down a little", {-0.5f, 2.f}, -0.25f},
      {"the right column, down to the ground", {0.5f, 2.f}, -2.f},
      {"the middle column, up from the ground", {0.f, 2.f}, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Read before the drag, since each case starts where the last one left the columns. The clamp
    // covers the long drags, which would run beyond 0 or 1.
    float expected = Mathf::Clamp(Row()[1]->currentStateVal + StateChangeFor(c.dy), 0.f, 1.f);
    DragBy(c.pressAt, c.dy);
    // Gives the release a frame to be handled before the drag flags are checked.
    Frames(1);
    for (ApearedGate* gate : Row()) {
      EXPECT_NEAR(gate->currentStateVal, expected, 1e-4f) << gate->gameObject().name();
      // The limit itself still counts as solid; only a value above it opens the way.
      EXPECT_EQ(Solid(gate), expected <= ApearedGate::kHiddenFrom);
      EXPECT_FALSE(gate->HandleStateChange) << "the release ends the drag";
    }
    EXPECT_FALSE(ApearedGate::IsGateTouched());
  }
  EXPECT_FLOAT_EQ(Find<ApearedGate>("lone")->currentStateVal, Row()[0]->currentStateVal)
      << "a column anywhere in the level moves too";
}

TEST_F(ApearedGateTest, AColumnPastNineTenthsSinksBehindEverythingAndRisesSolidAgain) {
  ApearedGate* gate = Row()[1];
  // Kept for comparison, because a sunken column is drawn with order 1 and must get this order
  // back when it rises.
  const int raisedOrder = gate->baseSortingOrder;
  struct Case {
    float state;
    bool solid;
    const char* layer;
    int picture;
  };
  // In this order: down past 0.9 and back up, down to the bottom, up to the top.
  const Case cases[] = {
      {0.5f, true, "Trees and grass", 1},  {0.9f, true, "Trees and grass", 2}, {0.91f, false, "Background", 3},
      {0.85f, true, "Trees and grass", 2}, {1.f, false, "Background", 3},      {0.f, true, "Trees and grass", 0},
  };
  // The table crosses the limit in both directions: 0.9 is still solid, 0.91 is sunk and 0.85 is
  // solid again. A state that was only applied on the way down would fail at the fourth case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    gate->StateOperate(c.state);
    EXPECT_EQ(Solid(gate), c.solid);
    EXPECT_EQ(Layer(gate), c.layer);
    // Picture 3 belongs to the sunken states in this table; 0.85 and 0.9 both show picture 2.
    EXPECT_EQ(gate->SWreference->prevSelectSprite, c.picture);
    EXPECT_EQ(gate->SWreference->sr->sortingOrder, c.solid ? raisedOrder : 1);
    EXPECT_EQ(gate->hiddingOnce, !c.solid);
  }
}

TEST_F(ApearedGateTest, TheSliderMovesTheSortedColumnsBeforeTheEndMarkOnly) {
  EXPECT_TRUE(Object("slider")->activeSelf()) << "shown at start for the sorted columns";
  EXPECT_EQ(Row()[0]->baseSortingOrder, 1) << "the higher column is drawn behind";
  EXPECT_EQ(Row()[1]->baseSortingOrder, 2);
  struct Case {
    const char* name;
    int column;  // whose ChangeGateState is called
    float state;
    std::vector<float> expected;  // left, middle, right
  };
  // The second case asks for 0.2 but expects the 0.4 left by the first, so the two cannot be
  // swapped. The right column keeps its lowered 1 because it comes after the end mark.
  const Case cases[] = {
      {"the sorting column: up to the end mark", 1, 0.4f, {0.4f, 0.4f, 1.f}},
      {"a column without the sorting: nothing", 0, 0.2f, {0.4f, 0.4f, 1.f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Row()[static_cast<std::size_t>(c.column)]->ChangeGateState(c.state);
    for (std::size_t k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(Row()[k]->currentStateVal, c.expected[k]) << k;
    // Unlike a drag, the slider does not reach columns outside the sorted row.
    EXPECT_FLOAT_EQ(Find<ApearedGate>("lone")->currentStateVal, 1.f);
  }
}

TEST_F(ApearedGateTest, ARaisedColumnTurnsTheBallALoweredOneLetsItPass) {
  ApearedGate* lone = Find<ApearedGate>("lone");
  struct Case {
    const char* name;
    float state;
    bool useTarget;
    bool bendToTarget;
  };
  const Case cases[] = {
      {"raised, head-on: towards the column target", 0.f, true, false},
      {"raised, bent halfway towards a named object", 0.f, false, true},
      {"lowered: straight through", 1.f, true, false},
  };
  // Has to match the place of the column target in the table file.
  const Vec2 target{22.f, -1.f};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lone->UseCollisionTarget = c.useTarget;
    // Null also clears the object set by the case before, so that only one way of steering the
    // ball is active.
    lone->TargetDirToCollide = c.bendToTarget ? Object("target") : nullptr;
    lone->StateOperate(c.state);
    // Starts just under the column, moving up at 4 units a second. With nothing in the way it
    // reaches 0.3 + 4 * 0.8 = 3.5, well past the 2.5 asked for below.
    Rigidbody2D* ball = FloatingBall({20.f, 0.3f}, {0.f, 4.f});
    Seconds(0.8f);
    Vec2 at = ball->position();
    Vec2 v = ball->velocity();
    if (c.state > ApearedGate::kHiddenFrom) {
      EXPECT_GT(at.y, 2.5f) << "past the column";
      EXPECT_NEAR(v.x, 0.f, 1e-3f);
      EXPECT_NEAR(v.y, 4.f, 1e-3f);
    } else if (c.useTarget) {
      // Heading for the target from wherever it left the column.
      Vec2 towards = Mathf::Unit(target - at);
      // The dot product of two unit vectors is the cosine of the angle between them; 0.99 allows
      // about 8 degrees.
      EXPECT_GT(Vec2::Dot(Mathf::Unit(v), towards), 0.99f) << v.x << ", " << v.y;
    } else {
      EXPECT_GT(v.x, 0.5f) << "bent to the right, towards the object";
      EXPECT_LT(v.y, 0.f) << "and still away from the column";
    }
    // Removed between cases so that the next ball meets the column alone; the frame lets the
    // removal take effect.
    Object::Destroy(&ball->gameObject());
    Frames(1);
  }
}

TEST_F(ApearedGateTest, ADragHoldsOffOtherTouchActionsUntilItEnds) {
  MagnetObj* magnet = Find<MagnetObj>("magnet");
  struct Case {
    const char* name;
    Vec2 pressAt;
    bool gateDrag;
  };
  // The button lies within its reach of both points, but neither press lands on the button itself.
  const Case cases[] = {
      {"dragging the gates by the handle", {-2.f, -2.f}, true},
      {"a press beside the handle", {-1.3f, -3.2f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The wait also outlasts the two seconds for which an action keeps the touch component busy,
    // so the gate drag of the first case cannot block the second.
    Seconds(2.5f);  // the magnet's previous wave is over
    ASSERT_FALSE(magnet->MagnetInUse);
    // The pointer stays down during the checks, because the flags under test hold only while the
    // drag runs.
    Pointer("down", c.pressAt);
    Pointer("move", c.pressAt + Vec2{0, 0.3f});
    EXPECT_EQ(ApearedGate::IsGateTouched(), c.gateDrag);
    EXPECT_EQ(Touchable::instance()->ISAnyOtherAction(), c.gateDrag);
    EXPECT_EQ(magnet->MagnetInUse, !c.gateDrag) << "the magnet button acts only without a gate drag";
    Pointer("up", c.pressAt + Vec2{0, 0.3f});
    Frames(1);
    EXPECT_FALSE(ApearedGate::IsGateTouched());
  }
}

TEST_F(ApearedGateTest, TheRumbleRunsWhileTheColumnsMoveAndStopsWithTheDrag) {
  // A loop that was never started, one whose source is gone and one that has stopped all read as
  // silent.
  auto rumbling = [] {
    AudioCollection* sounds = Object::FindObjectOfType<AudioCollection>();
    auto it = sounds->SndLoopDict.find("columnsUp");
    return it != sounds->SndLoopDict.end() && it->second && it->second->isPlaying();
  };
  Pointer("down", {-2.f, -2.f});
  // Four moves change the state four times, yet the loop may be started only once.
  for (int i = 1; i <= 4; ++i) Pointer("move", {-2.f, -2.f + 0.1f * i});
  EXPECT_EQ(SoundProbe::Count(SoundProbe::Keys(), "columnsUp"), 1) << "one loop for the whole drag";
  EXPECT_TRUE(rumbling());
  Seconds(1.5f);
  EXPECT_FALSE(rumbling()) << "held still for more than a second";
  Pointer("move", {-2.f, -1.4f});
  EXPECT_TRUE(rumbling()) << "moving again";
  Pointer("up", {-2.f, -1.4f});
  Frames(1);
  EXPECT_FALSE(rumbling()) << "the release ends it";
}

TEST_F(ApearedGateTest, ADragEndsWhenTheGameIsPausedOrTheColumnGoes) {
  struct Case {
    const char* name;
    bool pause;
  };
  // Pausing comes first because the other case destroys a column.
  for (const Case& c : {Case{"paused", true}, Case{"the dragged column removed", false}}) {
    SCOPED_TRACE(c.name);
    Pointer("down", {0.f, 2.f});
    Pointer("move", {0.f, 2.3f});
    ASSERT_TRUE(ApearedGate::IsGateTouched());
    ApearedGate* dragged = nullptr;
    // Any column of the row may have taken the press, so the dragged one is found by its flag
    // instead of by name.
    for (ApearedGate* gate : Object::FindObjectsOfType<ApearedGate>())
      if (gate->HandleStateChange) dragged = gate;
    ASSERT_NE(dragged, nullptr);
    if (c.pause) {
      // Frames still run at time scale 0, which gives the column the chance to notice the pause.
      Time::timeScale = 0.f;
      Frames(2);
      EXPECT_FALSE(dragged->HandleStateChange);
      Time::timeScale = 1.f;
    } else {
      Object::Destroy(&dragged->gameObject());
      Frames(1);
    }
    // The flag is shared by all gates, so it has to be cleared even when the column that set it no
    // longer exists.
    EXPECT_FALSE(ApearedGate::IsGateTouched()) << "the level's other touch actions work again";
    // Lifts the pointer so that the next case begins with a new press.
    Pointer("up", {0.f, 2.3f});
  }
}

}  // namespace
