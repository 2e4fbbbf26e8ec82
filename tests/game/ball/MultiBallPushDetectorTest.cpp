#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/ball/MultiBallPushDetector.h"
#include "support/EngineFixture.h"

namespace {

/// A start area 2 units wide at the origin; the pile counts up to 2 units above it.
class MultiBallPushDetectorTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    shows = hides = 0;
    GameObject* start = GameObject::Create("StartArea");
    start->AddComponent<BoxCollider2D>()->size = {2.f, 0.2f};
    GameObject* up = GameObject::Create("UpArea");
    up->transform().SetPosition({0.f, 2.f});
    detector = GameObject::Create("Detector")->AddComponent<MultiBallPushDetector>();
    detector->StartAreaObject = start;
    detector->UpAreaObject = up;
    MultiBallPushDetector::to_interactable_otherShow.Add([this] { ++shows; });
    MultiBallPushDetector::to_interactable_otherHide.Add([this] { ++hides; });
    Frames(1);
  }
  static GameObject* Pile(float left, float right, float y, const std::string& tag = "Untagged") {
    GameObject* pile = GameObject::Create("Pile");
    pile->SetTag(tag);
    pile->transform().SetPosition({(left + right) / 2.f, y});
    pile->AddComponent<BoxCollider2D>()->size = {right - left, 0.4f};
    return pile;
  }
  /// Runs checks as the level's tick would, with a frame time of 1/60 s; the number of the first
  /// positive check, or 0.
  int FirstPass(int checks) {
    Time::deltaTime = 1.f / 60.f;
    for (int i = 1; i <= checks; ++i)
      if (detector->DoCheckForMultiPushPossible()) return i;
    return 0;
  }

  MultiBallPushDetector* detector = nullptr;
  int shows = 0;
  int hides = 0;
};

TEST_F(MultiBallPushDetectorTest, ThePileMustCoverHalfTheStartAreaForAnEarlyLaunch) {
  struct Case {
    const char* what;
    float left, right, y;
    std::string tag;
    float share;
    int firstPass;  // 0: never
  };
  // Ten rays at x = -1, -0.8, ... 0.8; smoothing by 0.85/60 per check reaches 0.5 at the 49th.
  const std::vector<Case> cases{
      {"free start area", 0, 0, 0, "", 0.f, 0},
      {"pile over three rays", -1.1f, -0.5f, 1.f, "Untagged", 0.3f, 0},
      {"pile over the whole area", -1.5f, 1.5f, 1.f, "Untagged", 1.f, 49},
      {"pile above the counting height", -1.5f, 1.5f, 3.f, "Untagged", 0.f, 0},
      // The rays reach only as far as the counting height: a face just short of it still blocks.
      {"pile reaching down just below the counting height", -1.5f, 1.5f, 2.15f, "Untagged", 1.f, 49},
      {"pile reaching down just above the counting height", -1.5f, 1.5f, 2.25f, "Untagged", 0.f, 0},
      {"gate columns are no pile", -1.5f, 1.5f, 1.f, "Columns", 0.f, 0},
      {"the pyramid ground is no pile", -1.5f, 1.5f, 1.f, "PyramidGround", 0.f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    if (!c.tag.empty()) Pile(c.left, c.right, c.y, c.tag);
    Frames(1);
    EXPECT_NEAR(detector->BlockedShare(), c.share, 1e-5f);
    EXPECT_EQ(FirstPass(300), c.firstPass);
    if (c.firstPass == 0) {
      EXPECT_EQ(shows, 0);
      EXPECT_EQ(hides, 300);
    }
  }
}

TEST_F(MultiBallPushDetectorTest, TheFirstPassHoldsThroughAFreeFrame) {
  Ref<GameObject> pile = Pile(-1.5f, 1.5f, 1.f);
  Frames(1);
  ASSERT_EQ(FirstPass(100), 49);
  EXPECT_FLOAT_EQ(detector->prevInertiaVal, 1.f);
  EXPECT_FALSE(detector->InitalStart);
  Object::Destroy(pile.get());
  Frames(1);
  EXPECT_TRUE(detector->DoCheckForMultiPushPossible()) << "one free check does not revoke it";
  EXPECT_LT(detector->prevInertiaVal, 1.f) << "later passes are not reset to 1";
  // From 1 the share falls back below 0.5 after as many checks as it took to rise.
  EXPECT_EQ(FirstPass(1), 1);
  int stillOpen = 0;
  while (detector->DoCheckForMultiPushPossible()) ++stillOpen;
  EXPECT_EQ(stillOpen, 46);
}

TEST_F(MultiBallPushDetectorTest, AZeroStepSamplesNothingInsteadOfHanging) {
  Pile(-1.5f, 1.5f, 1.f);
  detector->check_resolution = 0.f;
  Frames(1);
  EXPECT_EQ(detector->BlockedShare(), 0.f);
  EXPECT_EQ(FirstPass(100), 0);
}

}  // namespace
