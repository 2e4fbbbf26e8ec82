/*
 * Covers what ends a ball and what follows: expiry by the stop watch, a goal, destruction, the
 * fade, and the next ball taking over. Tests launch through the pointer, step simulated time and
 * look at the ball, at the prepared ball in Ball::nObj and at Ref handles, which turn false once
 * their object is destroyed. Collision tests call the ball's handler directly with a hand-made
 * contact, so that position and speed are exact. Table tests rebuild the fixture for a row when a
 * ball's state would otherwise leak into the next one.
 */
#include <functional>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/ball/BallFixture.h"
#include "game/ball/Enemy.h"
#include "game/ball/PowerBar.h"
#include "game/mechanisms/PlaneObj.h"

namespace {

/// Inactive ball copies of the scene: the next-ball templates and the prepared ball.
int InactiveBalls() {
  // Passing true makes the search include inactive objects, which are the ones counted here.
  int n = 0;
  for (Ball* b : Object::FindObjectsOfType<Ball>(true))
    if (!b->gameObject().activeSelf()) ++n;
  return n;
}

class BallEndTest : public BallFixture {
 protected:
  /// A launched ball that never gets fast: a tap.
  Ball* TapLaunch() {
    // Press and release happen at the same spot, so there is no pull to give the ball speed.
    Pointer("down", hookPosition);
    Frames(1);
    Release(hookPosition);
    return ball();
  }
  Ball* FullLaunch() {
    // The pull goes 6 units down, and the 0.3 s lets the ball leave the catapult before a test
    // touches it.
    Pull({0.f, -6.f});
    Release({0.f, -6.f});
    Seconds(0.3f);
    return ball();
  }
};

TEST_F(BallEndTest, ASlowBallExpiresAtTheNinthCheckAndTheNextBallTakesItsPlace) {
  Ball* first = TapLaunch();
  // Kept apart from the raw pointer, which must not be used once the ball is destroyed.
  Ref<GameObject> firstObject(&first->gameObject());
  // The watch starts 0.25 s after the release and checks every 0.25 s.
  Seconds(0.25f + 1.9f);
  EXPECT_FALSE(first->isFading);
  Seconds(0.2f);
  EXPECT_TRUE(first->isFading) << "expired";
  ASSERT_TRUE(Ball::nObj) << "the stop watch prepared the next ball";
  EXPECT_FALSE(Ball::nObj->gameObject().activeSelf());
  EXPECT_EQ(Ball::nObj->gameObject().name(), "Ball");
  // Covers the 2 s fade and the activation of the prepared ball.
  Seconds(4.f);
  EXPECT_FALSE(firstObject) << "faded out and destroyed";
  Ball* next = ball();
  ASSERT_NE(next, nullptr);
  EXPECT_FALSE(next->isPushed);
  EXPECT_TRUE(next->rb->isKinematic());
  EXPECT_NEAR(Vec2::Distance(next->rb->position(), hookPosition), 0.f, 1e-4f);
  EXPECT_FALSE(Ball::nObj) << "the activated ball clears the prepared slot";
  EXPECT_TRUE(next->nextBall) << "and makes its own template";
  EXPECT_EQ(catapult()->BallObject.get(), next);
  EXPECT_TRUE(catapult()->IsAlreadyHaveBall);
  EXPECT_EQ(GameManager::_Instance->plBall.get(), &next->gameObject());
  EXPECT_FALSE(GameManager::GameBallPushStarted);

  // The new ball plays like the first.
  Pull({0.f, -6.f});
  Release({0.f, -6.f});
  Seconds(0.3f);
  EXPECT_GT(stats()->CurrentStartedSpeed, 8.f);
}

// One reason for the stop watch to leave a slow ball alone; hold sets it up on a ball that has
// just been launched.
struct HoldCase {
  const char* name;
  std::function<void(BallEndTest&, Ball&)> hold;
};

TEST_F(BallEndTest, AHeldSlowBallIsNeverExpired) {
  const HoldCase cases[] = {
      {"held by a prop", [](BallEndTest&, Ball& b) { b.BallSleeped = true; }},
      {"ball infinity", [](BallEndTest& t, Ball&) { t.stats()->infinityApplied = true; }},
      {"plane bonus active",
       [](BallEndTest&, Ball&) {
         PlaneObj* plane = GameObject::Create("Plane")->AddComponent<PlaneObj>();
         plane->PlaneActivate(true);
       }},
  };
  for (const HoldCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts each row in a fresh scene, so that a flag set by the previous row cannot hold the
    // ball in this one. Pointers from the previous row are invalid after this.
    TearDown();
    SetUp();
    Ball* b = TapLaunch();
    c.hold(*this, *b);
    // More than twice the 2.25 s after which an unheld ball expires.
    Seconds(5.f);
    EXPECT_FALSE(b->isFading);
    EXPECT_FALSE(Ball::nObj);
  }
}

// What BallDestroy() is expected to do for one kind. prepares is false for an expired ball because
// the stop watch has already prepared the next one before it calls in. A null sound means that the
// sound is not checked.
struct DestroyCase {
  DestroyType kind;
  bool prepares;
  bool fades;
  float gone;  // seconds until the object is destroyed
  const char* sound;
};

TEST_F(BallEndTest, BallDestroyEndsTheBallByItsKind) {
  const DestroyCase cases[] = {
      {DestroyType::enGOAL, true, true, 2.1f, nullptr},
      {DestroyType::enEXPIRED, false, true, 2.1f, nullptr},
      {DestroyType::enDESTRUCTED, true, false, 0.15f, "thud"},
  };
  for (const DestroyCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    TearDown();
    SetUp();
    Ball* b = FullLaunch();
    Ref<GameObject> object(&b->gameObject());
    // Templates are inactive balls too, so the count before the end is the base for spotting one
    // new ball.
    int templates = InactiveBalls();
    // Discards the launch sounds, so that the later check hears just the end of the ball.
    Sounds();
    b->BallDestroy(c.kind);
    b->BallDestroy(c.kind);  // a second end prepares no second ball
    EXPECT_EQ(static_cast<bool>(Ball::nObj), c.prepares);
    // BallDestroy() was called twice, so a rise of one shows that the second call prepared
    // nothing.
    EXPECT_EQ(InactiveBalls(), templates + (c.prepares ? 1 : 0));
    if (c.prepares) {
      EXPECT_EQ(Ball::nextBallStatic.get(), b->nextBall->GetComponent<Ball>());
    }
    EXPECT_EQ(b->isFading, c.fades);
    if (c.kind == DestroyType::enGOAL) {
      EXPECT_EQ(b->rb->velocity(), Vec2{});
    }
    if (c.sound) {
      EXPECT_TRUE(Sounded(Sounds(), c.sound));
    }
    // Brackets the moment of destruction: 0.1 s before gone the object is there, 0.05 s after it
    // is not. For a goal that means 2.0 s and 2.15 s.
    Seconds(c.gone - 0.1f);
    EXPECT_TRUE(object);
    Seconds(0.15f);
    EXPECT_FALSE(object);
  }
}

// A scored ball stands still while it fades; the stop watch must not take it for a stopped ball
// and expire it again, which would restart the fade and leave a second prepared ball.
TEST_F(BallEndTest, AFadingBallIsNotExpiredAgain) {
  Ball* b = FullLaunch();
  Ref<GameObject> object(&b->gameObject());
  b->BallDestroy(DestroyType::enGOAL);
  Ref<Ball> prepared = Ball::nObj;
  ASSERT_TRUE(prepared);
  float lastAlpha = 1.f;
  for (int frame = 0; frame < 130 && object; ++frame) {
    Frames(1);
    // An empty slot is fine as well, because the prepared ball clears it when it is activated.
    EXPECT_TRUE(!Ball::nObj || Ball::nObj.get() == prepared.get()) << "frame " << frame << ": a second prepared ball";
    // The frame just run may have destroyed the ball, so this has to come before b is used.
    if (!object) break;
    float alpha = b->GetComponent<SpriteRenderer>()->color.a;
    // The small margin allows for rounding; a restarted fade would jump back towards 1.
    EXPECT_LE(alpha, lastAlpha + 1e-6f) << "frame " << frame << ": the fade went back";
    lastAlpha = alpha;
  }
  EXPECT_FALSE(object) << "gone 2 s after the goal";
}

TEST_F(BallEndTest, DisableDestroyHoldsTheFade) {
  Ball* b = FullLaunch();
  b->BallSleeped = true;  // keeps the stop watch from ending the stopped ball a second time
  Ref<GameObject> object(&b->gameObject());
  b->BallDestroy(DestroyType::enEXPIRED);
  Seconds(1.f);
  // One second into a two-second fade, alpha is near 1 - 1/2 = 0.5, and it has to stay there for
  // the 3 s that follow.
  b->DisableDestroy();
  Seconds(3.f);
  EXPECT_TRUE(object);
  float alpha = b->GetComponent<SpriteRenderer>()->color.a;
  EXPECT_NEAR(alpha, 0.5f, 0.05f);
  // Setting the flag again continues the fade from 0.5, so about one more second finishes it.
  b->isFading = true;
  Seconds(1.2f);
  EXPECT_FALSE(object);
}

/// A collision of the ball with the top wall, as the physics module delivers it.
class BallCollisionTest : public BallEndTest {
 protected:
  void SetUp() override {
    BallEndTest::SetUp();
    b = FullLaunch();
    wall = GameObject::Find("Top")->GetComponent<BoxCollider2D>();
  }
  // Puts the ball in place and reports a contact 0.2 above its centre with the normal pointing
  // down, as under a ceiling. The speed goes into VelocityMagnitude, from which the handler picks
  // the sound. No physics step runs, so the spot is recorded exactly as given.
  void HitAt(Vec2 position, float speed) {
    b->rb->SetPosition(position);
    b->VelocityMagnitude = speed;
    Collision2D collision(wall, b->GetComponent<CircleCollider2D>());
    collision.contacts.push_back({position + Vec2{0.f, 0.2f}, {0.f, -1.f}, 0.f, {}});
    b->OnCollisionEnter2D(collision);
  }
  Ball* b = nullptr;
  BoxCollider2D* wall = nullptr;
};

// Spots hit in order, whether they count as endless bouncing, and the value StackCollCounter
// should reach, which is the number of spots recorded.
struct BounceCase {
  const char* name;
  std::vector<Vec2> hits;
  bool endless;
  int ringAdvance;
};

TEST_F(BallCollisionTest, RepeatedCollisionSpotsRaiseTheEndlessBounceFlag) {
  const Vec2 a{-1.f, 2.f}, b2{1.f, 2.f}, c{0.f, 0.f};
  // A match counts from both sides. In A B A slots 0 and 2 agree, giving two pairs; A B A B adds
  // slots 1 and 3, which makes four and raises the flag.
  const BounceCase cases[] = {
      {"A B A: two repeat pairs", {a, b2, a}, false, 3},
      {"A B A B: four repeat pairs", {a, b2, a, b2}, true, 4},
      {"A B C: no repeats", {a, b2, c}, false, 3},
      {"a spot within 0.1 of the last is not recorded", {a, a + Vec2{0.05f, 0.f}}, false, 1},
  };
  for (const BounceCase& bc : cases) {
    SCOPED_TRACE(bc.name);
    // A new ball starts with no recorded spots; SetUp() also renews b and wall.
    TearDown();
    SetUp();
    for (Vec2 p : bc.hits) HitAt(p, 3.f);
    EXPECT_EQ(this->b->endlessCollisionDetect, bc.endless);
    EXPECT_EQ(this->b->StackCollCounter, bc.ringAdvance);
  }
}

TEST_F(BallCollisionTest, AutoMagnetServicesReadTheRepeatedSpots) {
  for (Vec2 p : {Vec2{-1.f, 2.f}, Vec2{1.f, 2.f}, Vec2{-1.f, 2.f}, Vec2{1.f, 2.f}}) HitAt(p, 3.f);
  ASSERT_TRUE(b->endlessCollisionDetect);
  b->GenerateAverageCollisionPoint();
  // The first three repeat pairs name slots 0, 1 and 2: A, B, A.
  EXPECT_NEAR(b->AverageCollisionVector.x, -1.f / 3.f, 1e-4f);
  EXPECT_NEAR(b->AverageCollisionVector.y, 2.f, 1e-4f);
  // The rectangle spans the same spots: x from -1 to 1, and no height because they share one y.
  EXPECT_FLOAT_EQ(b->CollisionRect.width, 2.f);
  EXPECT_FLOAT_EQ(b->CollisionRect.height, 0.f);
  b->rb->SetPosition({0.f, 0.f});
  EXPECT_EQ(b->GetClosestWallDist(), (Vec2{0.f, -1.f})) << "wider than tall: up or down, the farther wall";
  b->clearAllColissionPoints();
  EXPECT_FALSE(b->endlessCollisionDetect);
  EXPECT_EQ(b->stackCollArr[0], Vec2{});
}

TEST_F(BallCollisionTest, CollisionSoundFollowsTheSpeed) {
  // The limits belong to the louder side: exactly 9 still gives "piehit2" and exactly 5 still
  // gives "SWITCH1".
  const std::pair<float, const char*> cases[] = {
      {9.f, "piehit2"}, {8.99f, "SWITCH1"}, {5.f, "SWITCH1"}, {4.99f, "SWITCH2"}, {0.f, "SWITCH2"}};
  for (auto [speed, key] : cases) {
    Sounds();
    HitAt({0.f, 0.f}, speed);
    std::vector<std::string> sounds = Sounds();
    ASSERT_FALSE(sounds.empty());
    // Compares the last sound, so others logged before it do not matter.
    EXPECT_EQ(sounds.back(), key) << speed;
  }
  EXPECT_TRUE(b->DoCollidedForEmitter());
}

TEST_F(BallCollisionTest, CallbacksAndASparkOnASharpTurn) {
  int calls = 0;
  int id = b->RegisterCollisionAction([&calls](const Collision2D* c) { calls += c != nullptr; });
  // The ball was moving up and now moves straight down, a full reversal, which is sharp enough for
  // a spark.
  b->PrevVelocityDir = {0.f, 1.f};
  b->rb->SetVelocity({0.f, -5.f});
  HitAt({0.f, 1.f}, 5.f);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(b->VisualCollided);
  // The contact point, 0.2 above the position passed to HitAt().
  EXPECT_EQ(b->NextCollidepoint, (Vec2{0.f, 1.2f}));
  int sparks = 0;
  for (Transform* t : Object::FindObjectsOfType<Transform>())
    if (t->gameObject().name() == "Spark" && t->gameObject().activeSelf()) ++sparks;
  EXPECT_EQ(sparks, 1) << "a copy of the spark template is shown";
  Seconds(0.3f);
  sparks = 0;
  for (Transform* t : Object::FindObjectsOfType<Transform>())
    if (t->gameObject().name() == "Spark" && t->gameObject().activeSelf()) ++sparks;
  EXPECT_EQ(sparks, 0) << "and gone after 0.2 s";
  b->DeactivateCollisionAction(id);
  HitAt({0.f, 0.f}, 5.f);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(b->CollisionCallbackCounter, 0);
}

struct EnemyCase {
  float relativeSpeed;
  bool dies;
};

TEST_F(BallFixture, EnemyBreaksOnlyWhenHitHarderThanItsHealth) {
  // The hit has to be harder than 4, not equal to it: 4 leaves the enemy alive and 4.01 kills it.
  const EnemyCase cases[] = {{4.f, false}, {3.f, false}, {4.01f, true}};
  for (const EnemyCase& c : cases) {
    SCOPED_TRACE(c.relativeSpeed);
    // The counter is static, so the row compares with its value beforehand instead of with zero.
    int before = Enemy::EnemiesAlive;
    GameObject* g = GameObject::Create("Target");
    auto* collider = g->AddComponent<CircleCollider2D>();
    auto* enemy = g->AddComponent<Enemy>();
    Ref<GameObject> object(g);
    EXPECT_EQ(Enemy::EnemiesAlive, before + 1);
    Log::TakeRecent();
    Collision2D hit(ball()->GetComponent<CircleCollider2D>(), collider);
    hit.relativeVelocity = {0.f, c.relativeSpeed};
    enemy->OnCollisionEnter2D(hit);
    Frames(1);
    EXPECT_EQ(!object, c.dies);
    auto lines = Log::TakeRecent();
    bool won = std::find(lines.begin(), lines.end(), "LEVEL WON!") != lines.end();
    EXPECT_EQ(won, c.dies);
    // A surviving target is removed here, so that the next row starts from the same count.
    if (object) Object::Destroy(g);
    Frames(1);
    EXPECT_EQ(Enemy::EnemiesAlive, before) << "gone either way";
  }
}

}  // namespace

namespace {

TEST_F(BallEndTest, AnUnusuallyFastBallIsMadeHeavyForAWhile) {
  Ball* b = FullLaunch();
  b->InertialForceAllowed = true;
  // Gives the statistics time to register a top speed, which the doubled speed below is then
  // measured against.
  Seconds(0.2f);
  ASSERT_TRUE(stats()->isMaxVelocityRegistred);
  Log::TakeRecent();
  b->rb->SetVelocity(b->rb->velocity() * 2.f);
  Frames(2);
  EXPECT_FLOAT_EQ(b->rb->mass, 20.f);
  auto lines = Log::TakeRecent();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Velocity is maximazed!"), lines.end());
  // Together with the two frames above this stays just short of 4 s, so the extra mass must still
  // be there.
  Seconds(3.8f);
  EXPECT_FLOAT_EQ(b->rb->mass, 20.f) << "at least 4 s";
  // Slowed by hand, because the mass does not return to 1 while the ball is fast.
  b->rb->SetVelocity({0.5f, 0.f});
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(b->rb->mass, 1.f) << "back once the ball is slow again";
}

TEST_F(BallEndTest, ThePhantomStandsInForTheBallWhileAPropCarriesIt) {
  Ball* b = FullLaunch();
  GameObject* carrier = GameObject::Create("Pump");
  carrier->transform().SetPosition({1.f, 1.f, 0.f});
  auto* sprite = b->GetComponent<SpriteRenderer>();
  // The call has to be repeated each frame to keep the phantom visible and the ball's own sprite
  // hidden.
  for (int i = 0; i < 5; ++i) {
    b->HandlePhantomBall(&carrier->transform());
    EXPECT_EQ(Vec2(b->PhantomeObject->transform().position()), (Vec2{1.f, 1.f}));
    Frames(1);
    EXPECT_TRUE(b->PhantomeObject->activeSelf());
    EXPECT_FALSE(sprite->enabled());
  }
  // A single frame without the call swaps them back.
  Frames(1);
  EXPECT_FALSE(b->PhantomeObject->activeSelf()) << "hidden one frame after the calls stop";
  EXPECT_TRUE(sprite->enabled());
}

TEST_F(BallEndTest, PowerBarFollowsTheBallPowerFractionSmoothly) {
  auto* bar = GameObject::Create("PowerBar")->AddComponent<PowerBar>();
  Frames(1);
  EXPECT_FLOAT_EQ(bar->prevInertiaVal, 1.f);
  // The fraction drops to 0 in one step, but the first reading moves down by just kDt * 0.95.
  stats()->currentPercentageBallPowerClamped = 0.f;
  float previous = bar->GetVal();
  EXPECT_NEAR(previous, 1.f - kDt * 0.95f, 1e-5f);
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    stats()->currentPercentageBallPowerClamped = 0.f;  // the statistics recompute it twice a second
    float now = bar->GetVal();
    // Strictly falling for 30 frames and still above 0 at the end, so the bar glides towards the
    // target and does not jump.
    EXPECT_LT(now, previous);
    previous = now;
  }
  EXPECT_GT(previous, 0.f);
}

}  // namespace
