/*
 * Breaks a water pump side by side and checks its state after simulated time. Thrown balls show
 * which hits count, by speed and by direction, while direct DestroyObject calls, true for the left
 * side and false for the right, show the full wreck and the detach handlers. Every test loads the
 * table anew, because a broken side does not mend.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/AppOptions.h"
#include "engine/app/Platform.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectPaths.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "game/hazards/WaterpumpObject.h"
#include "game/hazards/WaterpumpPart.h"
#include "game/level/PlayerStats.h"
#include "support/PropTableFixture.h"

namespace {

using State = WaterpumpObject::CurrentState;

/// The game's water pump prefab on a table of the tests, in a level whose best launch so far was
/// 8 units per second: a ball must be faster than 4 (or 8/3 for the low-sensitivity pump above).
class WaterpumpObjectTest : public PropTableFixture {
 protected:
  void SetUp() override {
    LoadTable(std::filesystem::path(__FILE__).parent_path() / "pump_table.json");
    PlayerStats::_instance->MaxStartedSpeed = 8.f;
    pump = ObjectPaths::FindById("pump")->GetComponent<WaterpumpObject>();
  }
  /// A weightless player's ball flying at velocity from a point.
  static void Throw(Vec2 from, Vec2 velocity) { FloatingBall(from, velocity); }
  // Takes the entries from the audio log and counts the waterfall4 ones, so a call also starts the
  // next count afresh. Without an audio module the count is 0.
  static int Splashes() {
    int n = 0;
    if (AudioModule* audio = AudioModule::Current())
      for (auto& entry : audio->log().Take()) n += entry.key == "waterfall4" ? 1 : 0;
    return n;
  }

  WaterpumpObject* pump = nullptr;
};

TEST_F(WaterpumpObjectTest, OnlyAFastBallMovingInwardsKnocksASideOff) {
  struct Case {
    const char* what;
    Vec2 from, velocity;
    State after;
  };
  // The second ball flies at about 8.5 units per second (the root of 36 + 36), well above the
  // limit of 4, so only its direction can save the pump. The breaking case must stay last: the
  // checks after the loop look at the pump it leaves behind.
  const Case cases[] = {
      {"slow", {-1.5f, 0.f}, {3.9f, 0.f}, State::Normall},
      {"outwards on the left", {-0.05f, 0.9f}, {-6.f, -6.f}, State::Normall},
      {"fast inwards on the left", {-1.5f, 0.f}, {6.f, 0.f}, State::LeftDestroyed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Reloading gives each case an unbroken pump and points `pump` at the new object.
    TearDown();
    SetUp();
    Throw(c.from, c.velocity);
    Seconds(0.5f);
    EXPECT_EQ(pump->ObjectState(), c.after);
  }
  EXPECT_FALSE(ObjectPaths::FindById("pump")->transform().Find("LeftPart")) << "the knocked-off part is gone";
  EXPECT_TRUE(pump->ParticleLeft->isPlaying()) << "water sprays from the left";
  EXPECT_TRUE(pump->LeftBounceArea->activeSelf());
  // This makes 2.5 s since the throw; the jet was still on after the first 0.5 s.
  Seconds(2.f);
  EXPECT_FALSE(pump->ParticleLeft->isPlaying());
  EXPECT_FALSE(pump->LeftBounceArea->activeSelf()) << "the spray ends after timeToStopWaterFlow";
}

TEST_F(WaterpumpObjectTest, ALowSensitivityPumpBreaksAtAThirdOfTheBestLaunch) {
  auto* low = ObjectPaths::FindById("lowPump")->GetComponent<WaterpumpObject>();
  Throw({1.5f, 20.f}, {-3.f, 0.f});  // 3 > 8 / 3, but not above 8 / 2
  Seconds(0.5f);
  EXPECT_EQ(low->ObjectState(), State::RightDestroyed);
}

TEST_F(WaterpumpObjectTest, TheSecondSideWrecksThePumpAndItsHullFliesOff) {
  // The result is dropped on purpose: the call empties the log, so the 2 expected below comes from
  // the two DestroyObject calls alone.
  Splashes();
  pump->DestroyObject(true);
  pump->DestroyObject(true);  // the broken side again: only the sound
  EXPECT_EQ(pump->ObjectState(), State::LeftDestroyed);
  EXPECT_EQ(Splashes(), 2);
  pump->DestroyObject(false);
  EXPECT_EQ(pump->ObjectState(), State::AllDestroyed);
  Frames(1);
  EXPECT_FALSE(pump->ParticleLeft);
  EXPECT_FALSE(pump->ParticleRight);
  EXPECT_FALSE(pump->LeftBounceArea);
  EXPECT_FALSE(pump->RightBounceArea) << "both jets and areas go at the end of the frame";
  EXPECT_TRUE(pump->GetComponent<BoxCollider2D>()->enabled()) << "still solid while it shakes";
  Seconds(0.25f);
  EXPECT_FALSE(pump->GetComponent<BoxCollider2D>()->enabled()) << "the wreck lets the ball through";
  GameObject* hull = pump->DetachedHull.get();
  ASSERT_NE(hull, nullptr);
  EXPECT_TRUE(hull->activeSelf());
  EXPECT_EQ(hull->layer, 8);
  // From here the raw `hull` pointer must not be used, as the object goes during these seconds;
  // only the DetachedHull reference can still be asked.
  Seconds(3.f);
  EXPECT_FALSE(pump->DetachedHull) << "the hull rose, fell back to where it started and was removed";
  pump->DestroyObject(true);
  EXPECT_EQ(pump->ObjectState(), State::AllDestroyed);
}

TEST_F(WaterpumpObjectTest, RegisteringASideReplacesItsEarlierHandler) {
  int left = 0, right = 0;
  pump->registerDetach(true, [&] { ++left; });
  pump->registerDetach(false, [&] { ++right; });
  // The last registration for a side wins: right ends at 10, where 11 would mean that both
  // handlers ran and 1 that the first one stayed.
  pump->registerDetach(false, [&] { right += 10; });
  pump->DestroyObject(false);
  EXPECT_EQ(right, 10);
  EXPECT_EQ(left, 0);
  EXPECT_TRUE(ObjectPaths::FindById("pump")->transform().Find("RightPart")) << "its own handler was replaced";
}

}  // namespace
