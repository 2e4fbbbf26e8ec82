/*
 * Checks a bumper that pays 5 points per hit, plays an animation for a second and ignores further
 * hits meanwhile. Most tests call the bumper's collision handler directly through HitBy, which
 * makes the timing exact, while the last one drops a real ball and lets physics produce the
 * contact. Score, sounds and pop-ups are read through the shared points fixture.
 */
#include <gtest/gtest.h>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "game/holes/PointsFixture.h"
#include "game/holes/PointsKinematicObj.h"

namespace {

class PointsKinematicObjTest : public PointsFixture {
 protected:
  void SetUp() override {
    PointsFixture::SetUp();
    Frames(1);
    bumper = ObjectPaths::FindById("bumper")->GetComponent<PointsKinematicObj>();
    ASSERT_NE(bumper, nullptr);
    ASSERT_TRUE(bumper->anim);
  }
  /// A contact of a collider of the given tag with the bumper, delivered as the physics step does.
  void HitBy(const std::string& tag) {
    // The ball is created far from the bumper at x 6, so the contact built by hand is the one that
    // counts and not a second one from the physics step.
    GameObject* other = Ball(Vec2(20.f, 20.f), tag);
    Collision2D contact(other->GetComponent<Collider2D>(), bumper->GetComponent<Collider2D>());
    bumper->OnCollisionEnter2D(contact);
    Object::Destroy(other);
  }
  PointsKinematicObj* bumper = nullptr;
};

TEST_F(PointsKinematicObjTest, AtRestTheAnimationHolds) {
  EXPECT_EQ(bumper->DefaultSprite, "bumper");
  EXPECT_FLOAT_EQ(bumper->anim->GetFloat("speed"), 0.f);
  EXPECT_FALSE(bumper->played);
}

TEST_F(PointsKinematicObjTest, HitsWithinASecondPayOnce) {
  struct Step {
    float after;  // seconds since the previous step
    const char* tag;
    int score;
    bool animating;
  };
  // Hits land at 0, 0.5 and 0.7 s, then at 1.1, 2.2 and 2.3 s. Those at 0.5 and 0.7 s neither pay
  // nor prolong the animation, which is over at 1.1 s although the last hit was 0.4 s earlier. The
  // untagged hit at 2.2 s pays nothing, so the score ends at 15.
  const Step steps[] = {
      {0.f, "PlayerBall", 5, true},   {0.5f, "PlayerBall", 5, true}, {0.2f, "PlayerBall", 5, true},
      {0.4f, nullptr, 5, false},      {0.f, "PlayerBall", 10, true}, {1.1f, "Untagged", 10, false},
      {0.1f, "PlayerBall", 15, true},
  };
  // Drops the sounds asked for so far. Sounds() empties the log on each call, which is why the
  // loop adds up the beeps step by step.
  Sounds();
  int beeps = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(std::to_string(s.after) + " " + (s.tag ? s.tag : "no hit"));
    Seconds(s.after);
    if (s.tag) HitBy(s.tag);
    EXPECT_EQ(stats->currScore, s.score);
    EXPECT_EQ(bumper->played, s.animating);
    EXPECT_EQ(bumper->anim->enabled(), s.animating);
    EXPECT_FLOAT_EQ(bumper->anim->GetFloat("speed"), s.animating ? 1.f : 0.f);
    for (auto& key : Sounds()) beeps += key == "beep" ? 1 : 0;
  }
  EXPECT_EQ(beeps, 3);
  // The pop-up of the first paid hit would be 2.3 s old by now, past the 1.5 s for which a copy is
  // shown.
  EXPECT_EQ(ShownPopups().size(), 2u) << "the pop-ups of the two latest paid hits, 1.2 and 0.1 s old";
}

TEST_F(PointsKinematicObjTest, TheSpriteComesBackAfterTheHit) {
  HitBy("PlayerBall");
  Frames(10);
  SpriteRenderer* sprite = bumper->anim->GetComponent<SpriteRenderer>();
  EXPECT_NE(sprite->sprite, "bumper") << "the hit flashes";
  Seconds(1.f);
  EXPECT_EQ(sprite->sprite, "bumper");
  EXPECT_FLOAT_EQ(bumper->anim->transform().localScale.x, 1.f);
}

TEST_F(PointsKinematicObjTest, ABumperHiddenDuringAHitIsReadyWhenShownAgain) {
  HitBy("PlayerBall");
  bumper->gameObject().SetActive(false);
  // The wait is well under a second, so the second hit can pay only because hiding the bumper
  // ended the running hit.
  Seconds(0.2f);
  bumper->gameObject().SetActive(true);
  EXPECT_FALSE(bumper->played);
  HitBy("PlayerBall");
  EXPECT_EQ(stats->currScore, 10);
}

TEST_F(PointsKinematicObjTest, ABallDroppedOnTheBumperBouncesOffWithItsPoints) {
  GameObject* ball = Ball(Vec2(6.f, 1.2f));
  Frames(30);
  EXPECT_EQ(stats->currScore, 5);
  EXPECT_GT(ball->GetComponent<Rigidbody2D>()->velocity().y, 0.f) << "on its way up again";
}

}  // namespace
