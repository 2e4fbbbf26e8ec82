#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/physics/BoxCollider2D.h"
#include "engine/render/LineRenderer.h"
#include "game/ball/BallFixture.h"
#include "game/ball/PredictedPath.h"

namespace {

/// Rays inside an axis-aligned box of walls, answered analytically.
struct BoxWalls {
  /// The object a hit names; any live object makes a hit non-empty.
  GameObject& wall;
  float halfWidth = 2.f, halfHeight = 3.f;
  int casts = 0;

  RaycastHit2D operator()(Vec2 o, Vec2 d, float length, bool) {
    ++casts;
    RaycastHit2D hit;
    float best = length;
    auto consider = [&](float t, Vec2 normal) {
      if (t > 1e-6f && t < best) {
        best = t;
        hit.distance = t;
        hit.point = hit.centroid = o + d * t;
        hit.normal = normal;
      }
    };
    if (d.x > 0) consider((halfWidth - o.x) / d.x, {-1.f, 0.f});
    if (d.x < 0) consider((-halfWidth - o.x) / d.x, {1.f, 0.f});
    if (d.y > 0) consider((halfHeight - o.y) / d.y, {0.f, -1.f});
    if (d.y < 0) consider((-halfHeight - o.y) / d.y, {0.f, 1.f});
    if (best < length) hit.colliderRef.SetObject(&wall);
    return hit;
  }
};

int First() { return 0; }

TEST(PathGeometryTest, BudgetGrowsWithThePull) {
  EXPECT_FLOAT_EQ(PredictedPath::Budget(0.f, 2.f), 1.2f);
  EXPECT_FLOAT_EQ(PredictedPath::Budget(1.f, 2.f), 7.f);
  EXPECT_FLOAT_EQ(PredictedPath::Budget(2.f, 2.f), 12.8f);
  EXPECT_FLOAT_EQ(PredictedPath::Budget(5.f, 2.f), 12.8f) << "clamped";
}

TEST(PathGeometryTest, NoObstacleGivesAnEmptyPath) {
  auto none = [](Vec2, Vec2, float, bool) { return RaycastHit2D{}; };
  auto path = PredictedPath::Compute({0.f, -1.f}, {0.f, 0.f}, 2.f, 0.2f, none, First);
  EXPECT_TRUE(path.points.empty());
  EXPECT_TRUE(path.percents.empty());
}

TEST(PathGeometryTest, AnUnpulledBallHasOnlyItsStartingPoint) {
  // A ball resting on the hook has no launch direction; whatever the ray finds, the smallest
  // budget allows no reflection.
  GameObject wall("Wall");
  auto anything = [&wall](Vec2 o, Vec2, float, bool) {
    RaycastHit2D hit;
    hit.point = hit.centroid = o + Vec2{0.f, 1.f};
    hit.normal = {0.f, -1.f};
    hit.distance = 1.f;
    hit.colliderRef.SetObject(&wall);
    return hit;
  };
  auto path = PredictedPath::Compute({0.f, -1.f}, {0.f, -1.f}, 2.f, 0.2f, anything, First);
  ASSERT_EQ(path.points.size(), 1u);
  EXPECT_EQ(path.points[0], (Vec2{0.f, -1.f}));
  EXPECT_EQ(path.percents, std::vector<float>{0.f}) << "no 0 / 0 for a path without length";
}

TEST(PathGeometryTest, ReflectsOffTheWallsWhereTheBallWouldTouchThem) {
  GameObject wall("Wall");
  BoxWalls walls{wall};
  // A full pull down-left: the launch goes up-right at 45 degrees.
  Vec2 ball{-1.f, -2.f}, hook = ball + Vec2{1.f, 1.f} * (2.f / std::sqrt(2.f));
  auto path = PredictedPath::Compute(ball, hook, 2.f, 0.2f, std::ref(walls), First);
  ASSERT_GE(path.points.size(), 3u);
  EXPECT_EQ(path.points[0], ball);
  // The ray meets the right wall at x = 2 (y = 1); the ball's centre stops r short along the ray.
  Vec2 contact = Vec2{2.f, 1.f} - Vec2{1.f, 1.f} * (0.2f / std::sqrt(2.f));
  EXPECT_NEAR(path.points[1].x, contact.x, 1e-4f);
  EXPECT_NEAR(path.points[1].y, contact.y, 1e-4f);
  Vec2 second = Mathf::Unit(path.points[2] - path.points[1]);
  EXPECT_NEAR(second.x, -std::sqrt(0.5f), 1e-4f) << "mirrored off the right wall";
  EXPECT_NEAR(second.y, std::sqrt(0.5f), 1e-4f);
  for (std::size_t i = 1; i < path.percents.size(); ++i) EXPECT_GT(path.percents[i], path.percents[i - 1]);
  EXPECT_FLOAT_EQ(path.percents.back(), 1.f);
  float length = 0.f;
  for (std::size_t i = 1; i < path.points.size(); ++i) length += Vec2::Distance(path.points[i - 1], path.points[i]);
  EXPECT_NEAR(path.totalDistance, length, 1e-4f);
}

TEST(PathGeometryTest, APathHasAtMostThirtyReflections) {
  // Every cast hits at once: the segments cost nothing and only the reflection count stops it.
  GameObject wall("Wall");
  auto touching = [&wall](Vec2 o, Vec2 d, float, bool) {
    RaycastHit2D hit;
    hit.point = hit.centroid = o + d * 1e-3f;
    hit.normal = -d;
    hit.distance = 0.f;
    hit.colliderRef.SetObject(&wall);
    return hit;
  };
  auto path = PredictedPath::Compute({0.f, -2.f}, {0.f, 0.f}, 2.f, 0.2f, touching, First);
  EXPECT_EQ(path.points.size(), 31u);
}

TEST(PathGeometryTest, ShimmerOnlyShortensTheDrawnSegments) {
  for (int pick = 0; pick < 3; ++pick) {
    GameObject wall("Wall");
    BoxWalls walls{wall};
    auto path = PredictedPath::Compute({0.f, -2.f}, {0.3f, 0.f}, 2.f, 0.2f, std::ref(walls), [pick] { return pick; });
    ASSERT_GE(path.points.size(), 2u);
    EXPECT_LE(walls.casts, 31);
    for (Vec2 p : path.points) {
      EXPECT_LE(std::fabs(p.x), walls.halfWidth);
      EXPECT_LE(std::fabs(p.y), walls.halfHeight);
    }
  }
}

TEST(PathGeometryTest, DrawnLineHasAnExtraPointBeforeEveryVertexButTheFirst) {
  auto line = PredictedPath::LinePoints({{0.f, 0.f}, {0.f, 4.f}, {2.f, 4.f}}, 0.8f);
  ASSERT_EQ(line.size(), 5u);
  EXPECT_EQ(Vec2(line[0]), (Vec2{0.f, 0.f}));
  // clamp01(0.8 / (4 / 0.8)) = 0.16 of the way back from (0, 4).
  EXPECT_NEAR(line[1].y, 4.f - 0.16f * 4.f, 1e-5f);
  EXPECT_EQ(Vec2(line[2]), (Vec2{0.f, 4.f}));
  EXPECT_NEAR(line[3].x, 2.f - 0.32f * 2.f, 1e-5f);
  EXPECT_EQ(Vec2(line[4]), (Vec2{2.f, 4.f}));
  EXPECT_TRUE(PredictedPath::LinePoints({}, 0.8f).empty());
  EXPECT_EQ(PredictedPath::LinePoints({{1.f, 1.f}}, 0.8f).size(), 1u);
}

// --- on the ball table ---

struct AimCase {
  const char* name;
  Vec2 finger;
};

TEST_F(BallFixture, ThePathsFirstSegmentIsWhereTheBallReallyFlies) {
  const AimCase cases[] = {
      {"straight up", {0.f, -6.f}},
      {"up and right", {-1.2f, -4.f}},
      {"steeply left", {0.8f, -4.3f}},
  };
  for (const AimCase& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Pull(c.finger);
    Ball* b = ball();
    b->CheckTrajectoryHit();
    std::vector<Vec2> path = b->HitBallPoints;
    ASSERT_GE(path.size(), 2u);
    Vec2 start = path[0], firstContact = path[1];
    Vec2 u = Mathf::Unit(firstContact - start);
    Release(c.finger);
    // Follow the ball until its first bounce.
    Vec2 bounce;
    float step = 0.f;  // the distance one physics step carries the ball at the bounce
    bool bounced = false;
    for (int i = 0; i < 120 && !bounced; ++i) {
      Vec2 before = ballPosition();
      Vec2 v = b->rb->velocity();
      Frames(1);
      Vec2 p = ballPosition();
      if (Vec2::Dot(Mathf::Unit(b->rb->velocity()), Mathf::Unit(v)) < 0.9f && v.magnitude() > 1.f) {
        bounced = true;
        bounce = before;
        step = v.magnitude() * Time::fixedDeltaTime;
        continue;
      }
      Vec2 off = (p - start) - u * Vec2::Dot(p - start, u);
      EXPECT_LT(off.magnitude(), 0.02f) << "on the drawn line, frame " << i;
    }
    ASSERT_TRUE(bounced);
    // The path turns r short of the wall along the ray; the ball's centre really turns r short of
    // it along the wall's normal, which is farther back for a glancing hit: r / cos(incidence) - r.
    // And seen from one frame before it, the bounce lies up to a step ahead.
    ASSERT_GE(path.size(), 3u);
    Vec2 u2 = Mathf::Unit(path[2] - path[1]);
    float cosIncidence = std::fabs(Vec2::Dot(u, Mathf::Unit(u2 - u)));
    float slack = 0.2f * (1.f / cosIncidence - 1.f);
    EXPECT_LT(Vec2::Distance(bounce, firstContact), step + slack + 0.05f) << "the bounce is where the path turns";
    Vec2 off = (bounce - start) - u * Vec2::Dot(bounce - start, u);
    EXPECT_LT(off.magnitude(), 0.02f);
  }
}

TEST_F(BallFixture, WhileHeldThePathIsRedrawnIntoThreeLinesInTurn) {
  Ball* b = ball();
  ASSERT_EQ(b->LineObjectInScene.size(), 3u);
  std::vector<LineRenderer*> made;
  for (auto& line : b->LineObjectInScene) made.push_back(line.get());
  auto shownLines = [&] {
    std::vector<LineRenderer*> shown;
    for (LineRenderer* l : Object::FindObjectsOfType<LineRenderer>(true))
      if (l->gameObject().name() == "PathLine" && l->gameObject().activeInHierarchy() && l->positionCount() >= 3)
        shown.push_back(l);
    return shown;
  };
  Pull({0.5f, -4.f});
  Frames(10);
  EXPECT_TRUE(b->enableDestroyList);
  EXPECT_FALSE(b->LinRendere1->gameObject().activeSelf()) << "the template itself stays hidden";
  int lines = 0;
  for (LineRenderer* l : Object::FindObjectsOfType<LineRenderer>(true))
    if (l->gameObject().name() == "PathLine" && !l->transform().parent() && !l->gameObject().destroyed()) ++lines;
  EXPECT_EQ(lines, 3) << "the lines made with the ball are refilled, none copied or destroyed";
  for (std::size_t i = 0; i < made.size(); ++i) EXPECT_EQ(b->LineObjectInScene[i].get(), made[i]);

  // The path just drawn shows over the one before it: it is the later of the two in scene order.
  std::uint64_t tree = GameObject::treeVersion();
  std::vector<Vec3> before = b->LineObjectInScene[2]->positions;
  Frames(1);
  std::vector<LineRenderer*> shown = shownLines();
  ASSERT_EQ(shown.size(), 2u) << "the path just drawn and the one before";
  EXPECT_EQ(shown[0], made[1]);
  EXPECT_EQ(shown[1], made[2]);
  EXPECT_EQ(made[1]->positions, before) << "the previous path moved one line down";
  EXPECT_EQ(GameObject::treeVersion(), tree) << "a refresh while held changes nothing in the scene";

  Release({0.5f, -4.f});
  Seconds(0.1f);
  EXPECT_TRUE(b->HitBallPoints.empty());
  for (LineRenderer* l : Object::FindObjectsOfType<LineRenderer>(true)) {
    if (l->gameObject().name() != "PathLine") continue;
    EXPECT_FALSE(l->gameObject().activeSelf()) << "hidden with the launch";
  }
}

TEST_F(BallFixture, AQuickSwingSlowsThePathRefresh) {
  Pull({0.f, -4.f});
  Ball* b = ball();
  for (int i = 0; i < 60; ++i) {
    float a = static_cast<float>(i) * 0.05f;
    Pointer("move", hookPosition + Vec2{std::sin(a), -std::cos(a)} * 1.5f);
  }
  Frames(2);
  EXPECT_TRUE(b->fast_trajectory_changed);
  Seconds(2.f);
  EXPECT_FALSE(b->fast_trajectory_changed) << "held still for a second";
}

TEST_F(BallFixture, WithNothingAheadThePathStaysEmpty) {
  GameObject::Find("Top")->GetComponent<BoxCollider2D>()->SetEnabled(false);
  Pull({0.f, -4.f});
  ball()->CheckTrajectoryHit();
  EXPECT_TRUE(ball()->HitBallPoints.empty());
  EXPECT_FLOAT_EQ(ball()->totalDistInThisTrajectory, 0.f);
}

}  // namespace
