#include <gtest/gtest.h>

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
#include "engine/render/SpriteRenderer.h"
#include "game/hazards/DoorsForSwitcher.h"
#include "game/hazards/SwitcherDorsObj.h"
#include "support/PropTableFixture.h"

namespace {

/// The game's switcher and door prefabs on a table of the tests: a switcher at the origin with its
/// door at (3, 0) and a second door at (3, 2) that obeys the switcher's signals; further up a
/// switcher that flips its door once at the start. Balls float where put.
class SwitcherDorsObjTest : public PropTableFixture {
 protected:
  void SetUp() override {
    LoadTable(std::filesystem::path(__FILE__).parent_path() / "switch_table.json");
    switcher = ObjectPaths::FindById("switcher")->GetComponent<SwitcherDorsObj>();
    door = Door("door");
  }
  static DoorsForSwitcher* Door(const std::string& id) {
    return ObjectPaths::FindById(id)->GetComponent<DoorsForSwitcher>();
  }
  static Rigidbody2D* Ball(Vec2 at) { return FloatingBall(at); }
  /// Moves the ball into the switcher's area, waits, and out again.
  void Visit(Rigidbody2D* ball, float staySeconds = 0.1f) {
    ball->SetPosition({0.f, 0.f});
    Seconds(staySeconds);
    ball->SetPosition({-3.f, 0.f});
    Frames(2);
  }
  static std::vector<std::string> Sounds() {
    std::vector<std::string> keys;
    if (AudioModule* audio = AudioModule::Current())
      for (auto& entry : audio->log().Take()) keys.push_back(entry.key);
    return keys;
  }

  SwitcherDorsObj* switcher = nullptr;
  DoorsForSwitcher* door = nullptr;
};

TEST_F(SwitcherDorsObjTest, TheSameBallFlipsTheDoorOncePerSecondAnotherBallFlipsItBack) {
  EXPECT_TRUE(door->state()) << "closed at the start: its bar is on";
  Rigidbody2D* first = Ball({-3.f, 0.f});
  Visit(first);
  EXPECT_TRUE(door->activatedState);
  Visit(first);  // back in within the second
  EXPECT_TRUE(door->activatedState) << "the repeat guard holds";
  Rigidbody2D* second = Ball({-3.f, 1.f});
  Visit(second);
  EXPECT_FALSE(door->activatedState) << "another ball within the second flips it back";
  Seconds(1.2f);
  Visit(first);
  EXPECT_TRUE(door->activatedState) << "after the window the first ball flips it again";
}

TEST_F(SwitcherDorsObjTest, TheDoorSwingsOpenAfterTheSwitcherWithItsSoundAndPictures) {
  SpriteRenderer* picture = door->GetComponent<SpriteRenderer>();
  Seconds(1.f);  // the door opened at the start has made its sound
  Sounds();
  Visit(Ball({-3.f, 0.f}));
  Seconds(0.5f);  // the switcher's picture swing (1/3 s) comes first
  EXPECT_FALSE(door->state()) << "open: its bar is off";
  std::vector<std::string> sounds = Sounds();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "Door"), 2) << "the door and the one that follows it";
  Seconds(0.6f);
  EXPECT_EQ(picture->sprite, "door_open");
  EXPECT_FALSE(door->isAnimating);

  door->activatedState = false;
  door->closeDoors();
  EXPECT_TRUE(door->state());
  door->OpenDoors();  // refused: it is still swinging shut
  EXPECT_TRUE(door->state());
  Seconds(0.6f);
  EXPECT_EQ(picture->sprite, "door_closed");
}

TEST_F(SwitcherDorsObjTest, ADoorThatObeysTheSwitcherFollowsItsSignalsWhateverItsOwnState) {
  DoorsForSwitcher* follower = Door("follower");
  EXPECT_TRUE(switcher->registredSignals);
  EXPECT_FALSE(follower->activatedState);
  Visit(Ball({-3.f, 0.f}));
  Seconds(1.f);
  EXPECT_FALSE(follower->state()) << "opened by the open signal";
  EXPECT_FALSE(follower->activatedState) << "its own wish was never changed";
  Seconds(1.f);
  Visit(Ball({-3.f, 1.f}));
  Seconds(1.f);
  EXPECT_TRUE(follower->state()) << "closed by the close signal";
}

TEST_F(SwitcherDorsObjTest, AnInitialFlipOpensTheDoorAtTheStart) {
  DoorsForSwitcher* startDoor = Door("startDoor");
  EXPECT_TRUE(startDoor->activatedState);
  Seconds(1.5f);
  EXPECT_FALSE(startDoor->state());
  EXPECT_TRUE(ObjectPaths::FindById("starter")->GetComponent<SwitcherDorsObj>()->MovingArrows)
      << "the arrow row was made at the start";
}

}  // namespace
