/*
 * Lights a barrel's fuse with a ball, or sets off the blast directly, and checks the burning, the
 * explosion and what is left behind. The ball's hit starts the BikfordovScr, whose progress runs
 * from 0 to 1 and drives both the fuse pictures and the place of the flare; at the end the barrel
 * explodes and clears the tagged targets in its radius. Barrel and fuse are usually destroyed
 * along the way, so tests that look at them afterwards hold a Ref or search by id. Sounds are
 * checked through a log that is emptied by reading.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectPaths.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio/AudioCollection.h"
#include "game/hazards/BarrelObject.h"
#include "game/hazards/BikfordovScr.h"
#include "game/hazards/SwitchedParticle.h"
#include "game/hazards/SwitchedSprite.h"
#include "game/level/PlayerStats.h"
#include "support/PropTableFixture.h"

namespace {

/// The game's barrel prefab (fuse of 2.5 s, blast radius 2) on a table of the tests, with targets
/// inside the blast (one at its very edge, with two colliders), one outside it and an untagged
/// block beside it.
class BarrelObjectTest : public PropTableFixture {
 protected:
  void SetUp() override {
    LoadTable(std::filesystem::path(__FILE__).parent_path() / "barrel_table.json");
    barrel = ObjectPaths::FindById("barrel")->GetComponent<BarrelObject>();
    fuse = barrel->ScrBik.get();
    // Empties the log, so that a test sees only the sounds it causes.
    Sounds();
  }
  /// The player's ball dropped onto the barrel.
  static void BallOnBarrel() { FloatingBall({0.f, 1.2f}, {0.f, -4.f}); }
  // Returns the keys logged since the previous call and removes them; looping sounds get "+loop"
  // added to tell them from single ones.
  static std::vector<std::string> Sounds() {
    std::vector<std::string> keys;
    if (AudioModule* audio = AudioModule::Current())
      for (auto& entry : audio->log().Take()) keys.push_back(entry.key + (entry.loop ? "+loop" : ""));
    return keys;
  }
  static bool FuseSounds() {
    AudioCollection* sounds = AudioCollection::Instance();
    // Tested with count first, because the [] below would insert an empty entry for a missing key.
    if (!sounds || !sounds->SndLoopDict.count("Fuse")) return false;
    AudioSource* loop = sounds->SndLoopDict["Fuse"].get();
    return loop && loop->isPlaying();
  }
  static int Puffs() { return static_cast<int>(Object::FindObjectsOfType<SwitchedParticle>().size()); }

  BarrelObject* barrel = nullptr;
  BikfordovScr* fuse = nullptr;
};

TEST_F(BarrelObjectTest, TheBallLightsTheFuseOnce) {
  ASSERT_TRUE(barrel && fuse);
  EXPECT_FALSE(barrel->Flare->activeSelf()) << "no flame before the fuse is lit";
  // Progress per second: a 2.5 s fuse advances by 0.4 each second.
  EXPECT_FLOAT_EQ(fuse->ActivationSpeed, 1.f / 2.5f);
  BallOnBarrel();
  Seconds(0.3f);
  EXPECT_TRUE(barrel->ObjectPushed);
  EXPECT_TRUE(fuse->isBurning());
  EXPECT_TRUE(barrel->Flare->activeSelf());
  EXPECT_EQ(PlayerStats::_instance->currScore, 5);
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"Fuse+loop"}));
  EXPECT_TRUE(FuseSounds());
  float burnt = fuse->GetCurrAnimaTime();
  BallOnBarrel();
  Seconds(0.4f);
  EXPECT_EQ(PlayerStats::_instance->currScore, 5) << "a second hit does nothing";
  EXPECT_GT(fuse->GetCurrAnimaTime(), burnt) << "and does not light it again";
}

TEST_F(BarrelObjectTest, TheFuseBurnsDownInItsDelayShowingItsPictures) {
  struct Case {
    float after;
    int picture;
  };
  // As progress these are 0.2, 0.4, 0.8 and 0.96. Picture 2 still shows at 0.96, which leaves
  // picture 3 for the very end.
  const Case cases[] = {{0.5f, 0}, {1.f, 1}, {2.f, 2}, {2.4f, 2}};
  // Turns false once the fuse is destroyed, which the plain pointer cannot show.
  Ref<BikfordovScr> burning = fuse;
  BallOnBarrel();
  // Steps frame by frame to catch the moment of lighting, and gives up after 60 frames if the ball
  // never hits.
  for (int frame = 0; frame < 60 && !fuse->isBurning(); ++frame) Frames(1);
  ASSERT_TRUE(fuse->isBurning());
  // The loop sees the burning only after the frame is over, so the start is set back by one frame
  // of 1/60 s.
  float lit = Time::time - 1.f / 60.f;
  ASSERT_TRUE(fuse->SWsprite);
  for (const Case& c : cases) {
    while (Time::time - lit < c.after) Frames(1);
    SCOPED_TRACE(c.after);
    // The tolerance of 0.03 equals 0.075 s, a few frames of error in the estimated start.
    EXPECT_NEAR(fuse->GetCurrAnimaTime(), (Time::time - lit) / 2.5f, 0.03f);
    EXPECT_EQ(fuse->SWsprite->prevSelectSprite, c.picture);
    EXPECT_TRUE(fuse->isBurning());
  }
  int lastPicture = -1;
  // Records the picture while the fuse still exists. The callback refers to local variables, so
  // the wait to 2.6 s, past the end of the fuse, also makes it run before they go.
  fuse->leave_callbackDestroy([&] { lastPicture = burning->SWsprite->prevSelectSprite; });
  while (Time::time - lit < 2.6f) Frames(1);
  EXPECT_EQ(lastPicture, 3) << "burnt down on its last picture";
  EXPECT_FALSE(burning) << "and gone with the explosion";
}

TEST_F(BarrelObjectTest, TheFlareRunsAlongTheFuse) {
  BallOnBarrel();
  Seconds(0.2f);
  float start = barrel->Flare->transform().localPosition.x;
  Seconds(1.2f);
  float middle = barrel->Flare->transform().localPosition.x;
  EXPECT_LT(middle, start);
  // The fuse is 0.92 long on this axis; half burnt, the flare would be at 0.46.
  EXPECT_NEAR(middle, 0.92f * (1.f - fuse->GetCurrAnimaTime()), 0.08f) << "from the fuse's end towards the barrel";
}

TEST_F(BarrelObjectTest, TheExplosionClearsTheTargetsWithinItsRadius) {
  struct Case {
    const char* id;
    bool gone;
  };
  const Case cases[] = {{"near", true}, {"edge", true}, {"far", false}, {"wall", false}};
  EXPECT_FLOAT_EQ(barrel->BlastRadius(), 2.f);
  // Taken before the blast, because the fuse pointer must not be used once the fuse is gone.
  Ref<GameObject> fuseObject = &fuse->gameObject();
  BallOnBarrel();
  Seconds(3.f);
  // A search by id that finds nothing means that the object was destroyed.
  for (const Case& c : cases) EXPECT_EQ(ObjectPaths::FindById(c.id) == nullptr, c.gone) << c.id;
  EXPECT_FALSE(ObjectPaths::FindById("barrel")) << "the shipped barrel is a target of its own blast";
  EXPECT_FALSE(fuseObject);
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"Fuse+loop", "d_bang"}));
  EXPECT_FALSE(FuseSounds()) << "the fuse's hiss ends with the bang";
}

TEST_F(BarrelObjectTest, ABlastPuffsAtEachTargetTheBarrelAndItsSmokePoints) {
  // Without its tag the barrel is no target of its own blast, so the object survives and can be
  // examined.
  ObjectPaths::FindById("barrel")->SetTag("Untagged");
  // Held separately, since the barrel component that refers to the flare is removed by the next
  // call.
  Ref<GameObject> flare = barrel->Flare;
  // Sets off the blast without the ball or the burning time.
  barrel->DelThisObj();
  Frames(1);
  EXPECT_TRUE(ObjectPaths::FindById("barrel")) << "an untagged barrel stays, its part done";
  EXPECT_FALSE(ObjectPaths::FindById("barrel")->GetComponent<BarrelObject>());
  EXPECT_FALSE(flare->activeSelf()) << "the flame went out with the fuse";
  EXPECT_EQ(Puffs(), 2 + 2) << "near and edge (once for its two colliders), the barrel, the smoke point";
  GameObject* effect = nullptr;
  // The effect has no id, so it is recognised by the name of its sprite.
  for (SpriteRenderer* sprite : Object::FindObjectsOfType<SpriteRenderer>())
    if (sprite->sprite == "explosion") effect = &sprite->gameObject();
  ASSERT_TRUE(effect);
  Seconds(2.1f);
  for (SpriteRenderer* sprite : Object::FindObjectsOfType<SpriteRenderer>())
    EXPECT_NE(sprite->sprite, "explosion") << "the effect is removed after 2 s";
}

TEST_F(BarrelObjectTest, ABarrelRemovedWhileItsFuseBurnsSilencesIt) {
  BallOnBarrel();
  Seconds(0.3f);
  ASSERT_TRUE(FuseSounds());
  // Drops the "Fuse+loop" entry from the lighting, which would otherwise make the final check for
  // silence fail.
  Sounds();
  Object::Destroy(ObjectPaths::FindById("barrel"));
  // Longer than the whole fuse, so a bang that was still pending would have sounded by now.
  Seconds(3.f);
  EXPECT_FALSE(FuseSounds()) << "no endless hiss";
  EXPECT_TRUE(Sounds().empty()) << "and no bang";
}

}  // namespace
