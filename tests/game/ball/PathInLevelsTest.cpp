/*
 * Loads the levels of the build list after the first entry, grabs the waiting ball with a
 * simulated pointer and compares its aiming path with a reference for nine pulls. The reference
 * feeds PredictedPath::Compute a slower cast that walks the full hit list. Both runs start from
 * the same random seed, so the results can be compared exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/ball/Ball.h"
#include "game/ball/PredictedPath.h"
#include "support/ShippedGame.h"

namespace {

// The path's rule written out over every hit, nearest first: the cast the path stops early must
// find the same hit.
RaycastHit2D EveryHitCast(const Ball& ball, Vec2 origin, Vec2 direction, float distance, bool first) {
  for (RaycastHit2D& hit : Physics2D::RaycastAll(origin, direction, distance)) {
    Collider2D* c = hit.collider();
    // Effector areas, triggers and layer 8 do not turn the path, so the search goes on to the next
    // hit behind them.
    if (!c || c->usedByEffector || c->isTrigger || c->gameObject().layer == 8) continue;
    if (&c->gameObject() == &ball.gameObject() || c->attachedRigidbody() == ball.rb.get()) continue;
    // Ignored on the first cast only; on later casts the same object does stop the ray.
    if (first && c->gameObject().CompareTag("Placefield")) continue;
    return hit;
  }
  return {};
}

Ball* HeldBall() {
  // Searches again after the press, since only a ball that is pressed and not yet launched counts
  // as held.
  for (Ball* b : Object::FindObjectsOfType<Ball>())
    if (b->isPressed && !b->isPushed) return b;
  return nullptr;
}

// In every level of the build list, over a fan of pulls, the aiming path is the one the full list
// of hits gives.
TEST(PathInLevelsTest, EveryLevelsPathMatchesTheRuleOverEveryHit) {
  ShippedGame game;
  const int levels = game.engine.buildList().count();
  ASSERT_GT(levels, 1);
  for (int level = 1; level < levels; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    ASSERT_TRUE(game.engine.LoadNow(level));
    game.Seconds(6.5f);
    Ball* waiting = nullptr;
    for (Ball* b : Object::FindObjectsOfType<Ball>())
      if (!b->isPushed && b->rb && b->hook) waiting = b;
    ASSERT_NE(waiting, nullptr);
    Vec2 anchor = waiting->hook->position();
    Input::QueuePointer(Input::PointerAction::Down, Input::worldToScreen(waiting->rb->position()));
    game.Seconds(0.1f);
    Ball* ball = HeldBall();
    ASSERT_NE(ball, nullptr);
    auto* circle = ball->GetComponent<CircleCollider2D>();
    int longPaths = 0;
    for (int i = 0; i < 9; ++i) {
      // Runs from -0.5 to 0.5 radians in steps of 0.125; at i = 4 the turn is 0 and the ball hangs
      // straight below the anchor.
      float turn = -0.5f + 0.125f * static_cast<float>(i);
      ball->rb->SetPosition(anchor + Vec2{std::sin(turn), -std::cos(turn)} * 1.35f);
      Random::InitState(100u + static_cast<unsigned>(i));
      ball->CheckTrajectoryHit();
      // Compute draws random numbers through its last argument, so the seed must be restored or
      // the two paths could differ by chance.
      Random::InitState(100u + static_cast<unsigned>(i));
      // Uses the game's own geometry, so a difference points to the cast or the inputs, not to the
      // reflection maths.
      PredictedPath::Result expected = PredictedPath::Compute(
          ball->rb->position(), anchor, Ball::maxDragDistance, circle ? circle->radius : 0.f,
          [ball](Vec2 o, Vec2 d, float distance, bool first) { return EveryHitCast(*ball, o, d, distance, first); },
          [] { return Random::Range(0, 3); });
      // Must stop the test on a mismatch, because the loop below indexes both lists by the
      // expected size.
      ASSERT_EQ(ball->HitBallPoints.size(), expected.points.size()) << "pull " << i;
      for (std::size_t k = 0; k < expected.points.size(); ++k) {
        EXPECT_EQ(ball->HitBallPoints[k], expected.points[k]) << "pull " << i << ", vertex " << k;
        EXPECT_EQ(ball->PercentPointsArr[k], expected.percents[k]) << "pull " << i << ", vertex " << k;
      }
      EXPECT_EQ(ball->totalDistInThisTrajectory, expected.totalDistance) << "pull " << i;
      // Guards against a level where the comparison passes merely because the paths are empty or
      // very short.
      longPaths += expected.points.size() > 2 ? 1 : 0;
    }
    EXPECT_GT(longPaths, 0) << "some paths bounce more than once";
    // Lets go of the ball before the next level is loaded, so no press carries over.
    Input::QueuePointer(Input::PointerAction::Up, Input::worldToScreen(ball->rb->position()));
    game.Seconds(0.1f);
  }
}

}  // namespace
