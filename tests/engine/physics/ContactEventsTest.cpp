/*
 * Drives small physics scenes step by step and checks which trigger and collision callbacks each
 * object hears, and in what order. Objects carry a ContactProbe whose callbacks write
 * "object:Event:other" lines into a shared log. The tests compare that log sorted where the order
 * of the two sides is open, and unsorted where order is the point. Setup events are cleared from
 * the log before the action under test. The later tests end contacts from game code, outside a
 * physics step or within a callback.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "PhysicsWorldFixture.h"

namespace {

class ContactEventsTest : public PhysicsWorldFixture {
 protected:
  /// The log with the two sides of each pair in a fixed order: which side hears first is Box2D's choice.
  static std::vector<std::string> Sorted() {
    // Sorts a copy, so the real order stays in the log for tests that look at it.
    std::vector<std::string> log = Log();
    std::sort(log.begin(), log.end());
    return log;
  }
  static int Count(const std::string& line) {
    auto& log = CallLog();
    return static_cast<int>(std::count(log.begin(), log.end(), line));
  }
};

// --- triggers across body types ---

enum class Kind { Dynamic, Kinematic, KinematicFull, Static, NoBody };

struct TriggerCase {
  const char* name;
  Kind mover;  // the body that passes through
  Kind zone;   // the trigger it passes
  bool events;
};

// NoBody leaves the object with its collider alone; the case names count such an object as static.
void Build(Kind kind, GameObject* g) {
  if (kind == Kind::NoBody) return;
  auto* rb = g->AddComponent<Rigidbody2D>();
  rb->gravityScale = 0.f;
  rb->bodyType = kind == Kind::Static    ? RigidbodyType2D::Static
                 : kind == Kind::Dynamic ? RigidbodyType2D::Dynamic
                                         : RigidbodyType2D::Kinematic;
  // This flag is all that separates Kinematic from KinematicFull. It decides whether a kinematic
  // body meets static and other kinematic ones: the same pass through a static zone gives no
  // events without it and all four with it.
  rb->useFullKinematicContacts = kind == Kind::KinematicFull;
}

class TriggerCombinations : public ContactEventsTest, public ::testing::WithParamInterface<TriggerCase> {};

// The mover starts at -3 and overlaps the zone while its centre is within 0.75 of the origin, half
// the box plus the radius. Moved by transform it covers 60 * 0.1 = 6 units and ends near 3, so it
// has both entered and left.
TEST_P(TriggerCombinations, EnterAndExitOnBothSidesOnlyWhereTheBodiesMeet) {
  const TriggerCase c = GetParam();
  GameObject* zone = Make("zone", {0.f, 0.f});
  auto* box = zone->AddComponent<BoxCollider2D>();
  box->size = {1.f, 1.f};
  box->isTrigger = true;
  zone->AddComponent<ContactProbe>();
  Build(c.zone, zone);
  GameObject* mover = Make("mover", {-3.f, 0.f});
  mover->AddComponent<CircleCollider2D>()->radius = 0.25f;
  mover->AddComponent<ContactProbe>();
  Build(c.mover, mover);
  // Moved by its transform when static or without a body, by velocity otherwise.
  for (int i = 0; i < 60; ++i) {
    if (auto* rb = mover->GetComponent<Rigidbody2D>(); rb && rb->bodyType != RigidbodyType2D::Static)
      rb->SetVelocity({5.f, 0.f});
    else
      mover->transform().localPosition.x += 0.1f;
    // One step after each small move lets physics see the overlap; a single jump across the zone
    // would miss it.
    Steps(1);
  }
  std::vector<std::string> expected;
  if (c.events)
    expected = {"mover:TriggerEnter:zone", "mover:TriggerExit:zone", "zone:TriggerEnter:mover",
                "zone:TriggerExit:mover"};
  EXPECT_EQ(Sorted(), expected);
  // The size check keeps the indexing below within the log when the comparison above has already
  // failed. Two enters in front leave the two exits for the end.
  if (c.events && Log().size() == 4u) {
    for (int i = 0; i < 2; ++i) {
      EXPECT_NE(Log()[i].find("Enter"), std::string::npos) << "both enters come first";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TriggerCombinations,
    ::testing::Values(TriggerCase{"DynamicIntoStaticZone", Kind::Dynamic, Kind::NoBody, true},
                      TriggerCase{"DynamicIntoKinematicZone", Kind::Dynamic, Kind::Kinematic, true},
                      TriggerCase{"KinematicIntoDynamicZone", Kind::Kinematic, Kind::Dynamic, true},
                      TriggerCase{"KinematicIntoStaticZone", Kind::Kinematic, Kind::NoBody, false},
                      TriggerCase{"KinematicIntoKinematicZone", Kind::Kinematic, Kind::Kinematic, false},
                      TriggerCase{"FullKinematicIntoStaticZone", Kind::KinematicFull, Kind::NoBody, true},
                      TriggerCase{"FullKinematicIntoKinematicZone", Kind::KinematicFull, Kind::Kinematic, true},
                      TriggerCase{"StaticIntoStaticZone", Kind::NoBody, Kind::NoBody, false},
                      TriggerCase{"StaticBodyIntoDynamicZone", Kind::Static, Kind::Dynamic, true}),
    [](const auto& info) { return std::string(info.param.name); });

// --- collisions ---

TEST_F(ContactEventsTest, CollisionReachesBothObjectsWithNormalsAndRelativeVelocity) {
  Rigidbody2D* ball = Ball("ball", {0.f, 2.f}, 0.5f);
  ball->gravityScale = 0.f;
  ball->SetVelocity({0.f, -5.f});
  Wall("ground", {0.f, 0.f}, {10.f, 1.f});
  // Stops at the first logged event, so the values read below belong to the impact itself; the
  // limit ends the loop if nothing ever touches.
  for (int i = 0; i < 40 && Log().empty(); ++i) Steps(1);
  ASSERT_EQ(Sorted(), (std::vector<std::string>{"ball:CollisionEnter:ground", "ground:CollisionEnter:ball"}));
  auto* ballSide = ball->GetComponent<ContactProbe>();
  auto* groundSide = GameObject::Find("ground")->GetComponent<ContactProbe>();
  // Each side's normal points from the other collider towards itself.
  EXPECT_NEAR(ballSide->lastNormal.y, 1.f, 1e-3f);
  // The ball lies above the ground, so its own normal points up and the ground's points down.
  EXPECT_NEAR(groundSide->lastNormal.y, -1.f, 1e-3f);
  // The other's velocity relative to one's own, before the impact.
  EXPECT_NEAR(ballSide->lastRelativeVelocity.y, 5.f, 1e-3f);
  // The other's velocity minus one's own: 0 - (-5) = 5 for the ball, and -5 - 0 = -5 for the
  // ground.
  EXPECT_NEAR(groundSide->lastRelativeVelocity.y, -5.f, 1e-3f);
  EXPECT_GE(ballSide->lastContactCount, 1);
  // The ground is centred at 0 and 1 high, so its top is at 0.5.
  EXPECT_NEAR(ballSide->lastPoint.y, 0.5f, 0.05f) << "the contact lies on the ground's top face";
  ball->SetVelocity({0.f, 5.f});
  Steps(5);
  EXPECT_EQ(Count("ball:CollisionExit:ground"), 1);
  EXPECT_EQ(Count("ground:CollisionExit:ball"), 1);
}

TEST_F(ContactEventsTest, ChildColliderEventsReachTheChildAndItsBody) {
  Rigidbody2D* ball = Ball("parent", {0.f, 3.f}, 0.1f);
  GameObject* child = GameObject::Create("child", &ball->transform());
  // Puts the child's circle at height 2 with its lowest point at 1.75, well below the parent's at
  // 2.9, so the child's collider is the one that lands.
  child->transform().localPosition = {0.f, -1.f, 0.f};
  child->AddComponent<CircleCollider2D>()->radius = 0.25f;
  child->AddComponent<ContactProbe>();
  Wall("ground", {0.f, 0.f}, {10.f, 1.f});
  for (int i = 0; i < 100 && Log().empty(); ++i) Steps(1);
  // The ground names the child, whose collider touched it, and hears one event, while the body's
  // object hears the same contact as well.
  EXPECT_EQ(Sorted(), (std::vector<std::string>{"child:CollisionEnter:ground", "ground:CollisionEnter:child",
                                                "parent:CollisionEnter:ground"}));
  EXPECT_EQ(child->GetComponent<CircleCollider2D>()->attachedRigidbody(), ball);
}

TEST_F(ContactEventsTest, EntersOfAStepComeBeforeItsExits) {
  // One step ends the ball's contact with the left wall and begins one with the right wall.
  Rigidbody2D* ball = Ball("ball", {0.f, 0.f}, 0.5f);
  ball->gravityScale = 0.f;
  // The wall's right face is at -0.49 and the ball's left edge at -0.5, so they overlap by only
  // 0.01 and a small move parts them.
  Wall("left", {-0.99f, 0.f}, {1.f, 4.f}, true);
  // The left face is at 0.8, which is 0.3 beyond the ball's right edge, so there is no contact
  // until the ball moves.
  Wall("right", {1.3f, 0.f}, {1.f, 4.f}, true);
  Steps(2);
  ASSERT_EQ(Log().size(), 2u);
  CallLog().clear();
  ball->SetVelocity({20.f, 0.f});
  // Box2D finds the contacts of the new positions at the start of the following step.
  Steps(2);
  const std::vector<std::string> log = Log();
  ASSERT_EQ(log.size(), 4u);
  // The log is split in the middle before sorting: the order within each half is open, but an exit
  // among the first two would fail the test.
  std::vector<std::string> enters(log.begin(), log.begin() + 2), exits(log.begin() + 2, log.end());
  std::sort(enters.begin(), enters.end());
  std::sort(exits.begin(), exits.end());
  EXPECT_EQ(enters, (std::vector<std::string>{"ball:TriggerEnter:right", "right:TriggerEnter:ball"}));
  EXPECT_EQ(exits, (std::vector<std::string>{"ball:TriggerExit:left", "left:TriggerExit:ball"}));
}

// --- contacts ended by game code ---

struct EndCase {
  const char* name;
  void (*end)(GameObject& zone);
  bool zoneHearsIt;  // the ending object's own components still hear the exit (a destroyed one as it goes)
};

class EndedByGameCode : public ContactEventsTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndedByGameCode, TheOtherSideGetsItsExitAtOnce) {
  // The zone is larger than the ball and lies on the same spot, so the contact lasts until the
  // case's action ends it.
  const EndCase c = GetParam();
  Rigidbody2D* ball = Ball("ball", {0.f, 0.f}, 0.5f);
  ball->gravityScale = 0.f;
  BoxCollider2D* zone = Wall("zone", {0.f, 0.f}, {2.f, 2.f}, true);
  Steps(2);
  ASSERT_EQ(Log().size(), 2u);
  CallLog().clear();
  // No step runs between this call and the check, so the exits must be delivered by the action
  // itself.
  c.end(zone->gameObject());
  std::vector<std::string> expected = {"ball:TriggerExit:zone"};
  if (c.zoneHearsIt) expected.push_back("zone:TriggerExit:ball");
  EXPECT_EQ(Sorted(), expected);
  // Further steps must not report the ended contact a second time.
  Steps(3);
  EXPECT_EQ(Sorted(), expected) << "no further events";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EndedByGameCode,
    ::testing::Values(EndCase{"Deactivated", [](GameObject& g) { g.SetActive(false); }, false},
                      EndCase{"ColliderDisabled",
                              [](GameObject& g) { g.GetComponent<BoxCollider2D>()->SetEnabled(false); }, true},
                      EndCase{"Destroyed",
                              [](GameObject& g) {
                                Object::Destroy(&g);
                                // Destroy only marks the object until the end of the frame, so
                                // that end is run here to have the exits logged before the check.
                                Engine::Get().EndOfFrame();
                              },
                              true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactEventsTest, ReactivatedColliderEntersAgain) {
  Rigidbody2D* ball = Ball("ball", {0.f, 0.f}, 0.5f);
  ball->gravityScale = 0.f;
  BoxCollider2D* zone = Wall("zone", {0.f, 0.f}, {2.f, 2.f}, true);
  Steps(2);
  zone->gameObject().SetActive(false);
  // This step runs with the zone inactive. Clearing the log after it leaves only what reactivation
  // brings.
  Steps(1);
  CallLog().clear();
  zone->gameObject().SetActive(true);
  Steps(2);
  EXPECT_EQ(Sorted(), (std::vector<std::string>{"ball:TriggerEnter:zone", "zone:TriggerEnter:ball"}));
}

/// Deactivates another object when its own object is entered.
class Deactivator final : public Component {
 public:
  Ref<GameObject> target;
  void OnTriggerEnter2D(Collider2D&) override {
    // Runs inside the delivery of the step's events, so it can remove a collider whose own enter
    // is still waiting to be delivered.
    if (target) target->SetActive(false);
  }
};

TEST_F(ContactEventsTest, AnEnterStillWaitingIsDroppedWhenItsColliderGoesFirst) {
  Rigidbody2D* ball = Ball("ball", {0.f, 0.f}, 0.5f);
  ball->gravityScale = 0.f;
  Wall("first", {0.f, 0.f}, {2.f, 2.f}, true);
  BoxCollider2D* second = Wall("second", {0.f, 0.f}, {2.f, 2.f}, true);
  // Both zones are entered in the same step, and whichever enter the ball hears first switches the
  // second zone off.
  ball->gameObject().AddComponent<Deactivator>()->target = &second->gameObject();
  Steps(3);
  // Whichever zone Box2D reports first, the ball never hears an enter without its exit.
  EXPECT_EQ(Count("ball:TriggerEnter:first"), 1);
  // If the first zone is reported first, the second's enter is dropped and both counts are 0. If
  // the second comes first, the ball hears its enter and then the exit caused by the deactivation,
  // so both are 1.
  EXPECT_EQ(Count("ball:TriggerEnter:second"), Count("ball:TriggerExit:second"));
  EXPECT_FALSE(second->gameObject().activeSelf());
}

}  // namespace
