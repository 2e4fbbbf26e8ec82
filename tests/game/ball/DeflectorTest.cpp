/*
 * Tests how a moving body is redirected by columns and by a deflector block, and how mission areas
 * report the objects inside them. Columns are found through a static query that receives just the
 * body, so whatever columns are in the scene take part, and the tests must clear away what they
 * add between cases. The props stand at x = 100 and 200, away from those of the loaded table,
 * while the mission area is the table's own. Frames are stepped after building or destroying
 * objects and before the results are read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/core/ObjectPaths.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/ball/BallManipulator.h"
#include "game/ball/CollisionColumnsTarget.h"
#include "game/hazards/TriggeredMissionArea.h"
#include "game/menus/GameMenu.h"
#include "support/PropTableFixture.h"

namespace {

/// Columns, deflectors and mission areas put up far out beside the big-ball table (whose own
/// props lie near the origin and at x = 20 to 60), with a weightless stand-in for the ball.
class DeflectorTest : public PropTableFixture {
 protected:
  void SetUp() override {
    LoadTable(std::filesystem::path(__FILE__).parent_path() / "bigball_table.json");
    if (GameMenu* menu = GameMenu::instance()) menu->changeDisplayState(displayStates::hudScreen);  // time runs
    Frames(1);
  }
  // The scene owns the new object; a caller that needs it gone must destroy it. The magnitude is
  // stored as given, even above 1, since the clamping happens in the query.
  static CollisionColumnsTarget* Column(Vec2 at, float magnitude) {
    GameObject* g = GameObject::Create("Column");
    g->transform().SetPosition(at);
    auto* c = g->AddComponent<CollisionColumnsTarget>();
    c->columnMagnitude = magnitude;
    return c;
  }
};

struct ColumnCase {
  const char* name;
  std::vector<std::pair<Vec2, float>> columns;  // position (from the body at (100, 0)) and strength
  // The excluding column is always entry 0, so a case using this must list its nearest column
  // first.
  int disabledByNearest;                        // index of the column the nearest one excludes, or -1
  Vec2 velocity;
  Vec2 expected;
};

TEST_F(DeflectorTest, TheBodyIsTurnedTowardsTheColumnAheadByItsStrength) {
  // The result is a straight blend between the old velocity and one of equal speed towards the
  // column. At half strength (4, 0) and (2.8284, 2.8284) average to (3.4142, 1.4142), so the body
  // also loses some speed. The column at (0.1, 2) is about 87 degrees off the heading and is
  // ignored. In the last case the nearest column lies behind the body and does not turn it, yet
  // its exclusion still counts.
  const ColumnCase cases[] = {
      {"no column: unchanged", {}, -1, {3, 0}, {3, 0}},
      {"behind it: unchanged", {{{-2, 0}, 1.f}}, -1, {3, 0}, {3, 0}},
      {"ahead, off by 45 degrees, full strength", {{{2, 2}, 1.f}}, -1, {3, 0}, {2.1213f, 2.1213f}},
      {"ahead, half strength", {{{2, 2}, 0.5f}}, -1, {4, 0}, {3.4142f, 1.4142f}},
      {"strength clamped to 1", {{{2, 2}, 3.f}}, -1, {3, 0}, {2.1213f, 2.1213f}},
      {"too far off the heading (more than 78 degrees)", {{{0.1f, 2}, 1.f}}, -1, {3, 0}, {3, 0}},
      {"the nearer of two ahead", {{{4, -4}, 1.f}, {{2, 2}, 1.f}}, -1, {3, 0}, {2.1213f, 2.1213f}},
      {"about as near, the better aligned", {{{2, 2}, 1.f}, {{2.8f, 0.3f}, 1.f}}, -1, {3, 0}, {2.9830f, 0.3196f}},
      {"the one ahead excluded by the nearest, behind it", {{{-0.5f, 0.3f}, 1.f}, {{2, 2}, 1.f}}, 1, {3, 0}, {3, 0}},
  };
  for (const ColumnCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<CollisionColumnsTarget*> made;
    for (auto [offset, magnitude] : c.columns) made.push_back(Column(Vec2{100, 0} + offset, magnitude));
    // Links two columns of the same case; an index of -1 leaves the nearest one without an
    // exclusion.
    if (c.disabledByNearest >= 0) made[0]->DoDisableOtherColumns = made[static_cast<std::size_t>(c.disabledByNearest)];
    Rigidbody2D* body = FloatingBall({100, 0}, c.velocity);
    Frames(1);
    // The frame above lets the columns come alive but also moves the body. Velocity and position
    // are put back so that the offsets in the table hold exactly when the query runs.
    body->SetVelocity(c.velocity);
    body->SetPosition({100, 0});
    Vec2 v = CollisionColumnsTarget::GetCollisionDir(*body);
    EXPECT_NEAR(v.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(v.y, c.expected.y, 1e-3f);
    // Columns left behind would be candidates in the next case, which uses the same spot.
    for (CollisionColumnsTarget* column : made) Object::Destroy(&column->gameObject());
    Object::Destroy(&body->gameObject());
    Frames(1);
  }
}

TEST_F(DeflectorTest, AHeadOnHitLeavesTowardsTheColumnAndBendsHalfwayToTheTarget) {
  // A deflector block at (200, 0), a column up-right of it and a target straight right of it.
  GameObject* bar = GameObject::Create("Deflector");
  bar->transform().SetPosition(Vec2{200, 0});
  auto* box = bar->AddComponent<BoxCollider2D>();
  // The bar's left face is at x = 199.8, so a ball starting at 198.5 with speed 4 reaches it in
  // less than 0.33 s, inside the 0.4 s stepped below.
  box->size = {0.4f, 2.f};
  box->bounciness = 1.f;
  auto* deflector = bar->AddComponent<BallManipulator>();
  // 4 to the left of the bar and 3 above it, so it is ahead of the ball only once the ball has
  // bounced back.
  Column({196, 3}, 1.f);
  Frames(1);
  struct Case {
    const char* name;
    bool target;
    float minVy;  // the ball leaves the bar going up-left towards the column at least this fast
  };
  for (const Case& c :
       {Case{"the column alone", false, 1.5f}, Case{"then bent towards a target right of it", true, 0.f}}) {
    SCOPED_TRACE(c.name);
    GameObject* target = c.target ? GameObject::Create("Target") : nullptr;
    if (target) target->transform().SetPosition(Vec2{205, 0});
    // Null in the first case, which leaves the deflector with the column alone.
    deflector->TargetDirToCollide = target;
    Rigidbody2D* ball = FloatingBall({198.5f, 0}, {4, 0});
    Seconds(0.4f);
    Vec2 v = ball->velocity();
    if (!c.target) {
      EXPECT_LT(v.x, 0.f) << "back off the bar";
      EXPECT_GT(v.y, c.minVy) << "and up towards the column";
    } else {
      // The ball would leave at roughly (-3, 2.6); averaged with (4, 0) towards the target that is
      // about (0.5, 1.3). Without the bend x would stay near -3, so -0.5 separates the two
      // clearly.
      EXPECT_GT(v.x, -0.5f) << "halfway between leaving and the same speed towards the target";
    }
    Object::Destroy(&ball->gameObject());
    if (target) Object::Destroy(target);
    Frames(1);
  }
}

TEST_F(DeflectorTest, AMissionAreaAnswersForTheLatestAreaThatHeldTheObject) {
  TriggeredMissionArea* area = ObjectPaths::FindById("mission")->GetComponent<TriggeredMissionArea>();
  // Weightless and started without a velocity, so both bodies stay where they are put: one inside
  // the area around x = 60, the other well outside.
  GameObject* inside = &FloatingBall({60.f, 0.5f})->gameObject();
  GameObject* outside = &FloatingBall({70.f, 0.f})->gameObject();
  Frames(2);
  // The order of calls matters: a successful query also selects the area that the static count and
  // target lookups answer for.
  EXPECT_TRUE(TriggeredMissionArea::IsCollidedOnTrigger(*inside));
  EXPECT_EQ(TriggeredMissionArea::TriggerObjectsCount(), 1);
  EXPECT_EQ(TriggeredMissionArea::GetTargetObjBuIdx(0), ObjectPaths::FindById("missionTarget"));
  EXPECT_EQ(TriggeredMissionArea::GetTargetObjBuIdx(1), nullptr) << "one past the last target";
  EXPECT_EQ(TriggeredMissionArea::GetTargetObjBuIdx(-1), nullptr);
  // A query that finds nothing returns false but keeps the earlier selection, so the count below
  // is still 1.
  EXPECT_FALSE(TriggeredMissionArea::IsCollidedOnTrigger(*outside));
  EXPECT_EQ(TriggeredMissionArea::TriggerObjectsCount(), 1) << "still the area found before";
  Object::Destroy(inside);
  Frames(2);
  EXPECT_TRUE(area->CollidedObjectArray.empty()) << "a destroyed object leaves the list";
}

}  // namespace
