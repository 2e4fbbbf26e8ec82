/*
 * Steps an Animator from a loaded scene frame by frame and checks its state, parameters, sprite
 * and transform, and the order of its hook calls. SetUp empties the shared hook log, loads the
 * scene and looks up Walker with its Animator and probe. The tests then set parameters or call
 * Play, let frames pass and compare the results. The probe writes enters and exits to that log, so
 * expected sequences include the entry into Idle caused by the first frame.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorStateHooks.h"
#include "engine/render/SpriteRenderer.h"
#include "support/EngineFixture.h"

namespace {

// One log for the whole process: a function-local static outlives scenes and tests, so entries
// would pile up from test to test without the clear in SetUp.
std::vector<std::string>& HookLog() {
  static std::vector<std::string> log;
  return log;
}

/// Notes enters and exits; counts updates. With `redirect` set, entering Dead plays that state instead.
class RenderHookProbe final : public Component, public AnimatorStateHooks {
 public:
  std::string redirect;
  int updates = 0;
  void OnStateEnter(Animator& a, const std::string& state) override {
    HookLog().push_back("enter " + state);
    // The entry is logged before Play is called, so the log shows "enter Dead" ahead of whatever
    // the redirect causes.
    if (state == "Dead" && !redirect.empty()) a.Play(redirect);
  }
  void OnStateUpdate(Animator&, const std::string&) override { ++updates; }
  void OnStateExit(Animator&, const std::string& state) override { HookLog().push_back("exit " + state); }
  void Reflect(Reflector& r) override {
    Component::Reflect(r);
    r.Field("redirect", redirect);
  }
};
HOLESHOT_COMPONENT(RenderHookProbe);

class AnimatorTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // Cleared before the load, so a hook that ran during loading would show up in the first test's
    // check for an empty log.
    HookLog().clear();
    ASSERT_TRUE(engine->LoadNow(std::filesystem::path(HOLESHOT_TEST_FIXTURES) / "scenes/render_animator.json",
                                LoadSceneMode::Single));
    walker = GameObject::Find("Walker");
    ASSERT_NE(walker, nullptr);
    animator = walker->GetComponent<Animator>();
    probe = walker->GetComponent<RenderHookProbe>();
    // These raw pointers refer to objects of the loaded scene and are usable only while Walker
    // exists.
    ASSERT_TRUE(animator && probe);
  }
  /// Frames until `seconds` of game time have passed (1/60 s each).
  void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.f + 0.5f)); }

  GameObject* walker = nullptr;
  Animator* animator = nullptr;
  RenderHookProbe* probe = nullptr;
};

TEST_F(AnimatorTest, EntersTheDefaultStateAtItsFirstUpdate) {
  // The name already reads Idle before any frame, yet the enter hook waits for the first update.
  // Two frames then give one enter and two updates, so the frame that enters a state also updates
  // it.
  EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
  EXPECT_TRUE(HookLog().empty());
  Frames(2);
  EXPECT_EQ(HookLog(), (std::vector<std::string>{"enter Idle"}));
  EXPECT_EQ(probe->updates, 2);
}

struct Step {
  const char* what;
  std::function<void(Animator&)> act;
  float seconds;
  const char* state;
};

TEST_F(AnimatorTest, TransitionsFollowTheirConditions) {
  // The order matters: each step starts from the state and parameters the previous one left, and
  // the hook log at the end covers the whole sequence.
  const Step steps[] = {
      {"a bool starts walking", [](Animator& a) { a.SetBool("moving", true); }, 0.1f, "Walk"},
      {"a trigger from any state",
       [](Animator& a) {
         // "moving" is switched off along with the hit. Left on, it would start Walk again after
         // the return to Idle, and the exit time step would not end in Idle.
         a.SetTrigger("hit");
         a.SetBool("moving", false);
       },
       0.05f, "Hurt"},
      {"the exit time returns to Idle", [](Animator&) {}, 0.6f, "Idle"},
      {"moving again walks again", [](Animator& a) { a.SetBool("moving", true); }, 0.05f, "Walk"},
      {"bool off stops walking", [](Animator& a) { a.SetBool("moving", false); }, 0.05f, "Idle"},
      {"an int below its threshold", [](Animator& a) { a.SetInteger("lives", 0); }, 0.05f, "Dead"},
      {"any state does not re-enter itself", [](Animator&) {}, 0.2f, "Dead"},
  };
  // Lets the Animator enter Idle before the first step acts on it.
  Frames(1);
  for (const auto& s : steps) {
    s.act(*animator);
    Seconds(s.seconds);
    EXPECT_EQ(animator->GetCurrentStateName(), s.state) << s.what;
  }
  // A trigger can be read through GetBool, and it reads false again once a transition has used it.
  EXPECT_FALSE(animator->GetBool("hit")) << "the transition consumed its trigger";
  // The last step stays in Dead for 0.2 s, or 12 frames, so the single "enter Dead" at the end
  // shows that the state was not entered again while its condition still held.
  EXPECT_EQ(HookLog(), (std::vector<std::string>{"enter Idle", "exit Idle", "enter Walk", "exit Walk", "enter Hurt",
                                                 "exit Hurt", "enter Idle", "exit Idle", "enter Walk", "exit Walk",
                                                 "enter Idle", "exit Idle", "enter Dead"}));
}

TEST_F(AnimatorTest, SpriteFramesFollowTheFrameRateAndLoop) {
  auto* sprite = walker->GetComponent<SpriteRenderer>();
  Frames(1);
  EXPECT_EQ(sprite->sprite, "idle_a");
  // Six frames move the clip on by one sprite, so the checks after frames 1, 7 and 13 see a, b and
  // a again.
  Seconds(0.1f);
  EXPECT_EQ(sprite->sprite, "idle_b");
  Seconds(0.1f);
  EXPECT_EQ(sprite->sprite, "idle_a") << "the two-frame clip loops";
}

TEST_F(AnimatorTest, TransformCurvesMoveTheObjectAtTheStateSpeed) {
  // Set before the first frame, which therefore both enters Idle and goes on to Walk.
  animator->SetBool("moving", true);
  Frames(1);
  ASSERT_EQ(animator->GetCurrentStateName(), "Walk");
  Seconds(0.25f);
  // Half a unit in 0.25 s means 2 units per second. At twice the speed the next 0.25 s adds a full
  // unit, which gives 1.5.
  EXPECT_NEAR(walker->transform().localPosition.x, 0.5f, 0.05f);
  animator->SetFloat("pace", 2.f);
  EXPECT_FLOAT_EQ(animator->GetCurrentStateSpeed(), 2.f);
  Seconds(0.25f);
  EXPECT_NEAR(walker->transform().localPosition.x, 1.5f, 0.05f) << "the speed parameter doubles the pace";
  // At 4 units per second this second would carry the object to 5.5, so stopping at 2 shows that
  // the curve's end is held.
  Seconds(1.f);
  EXPECT_NEAR(walker->transform().localPosition.x, 2.f, 1e-3f) << "a clip that does not loop holds its end";
}

TEST_F(AnimatorTest, PlayAndNormalizedTimeJumpWithinAState) {
  Frames(1);
  // No frame runs between Play and the checks: the state, the time and the pose at half of the 90
  // degree turn must be in place when Play returns.
  animator->Play("Hurt", 0.5f);
  EXPECT_EQ(animator->GetCurrentStateName(), "Hurt");
  EXPECT_NEAR(animator->normalizedTime(), 0.5f, 1e-4f);
  EXPECT_NEAR(walker->transform().localEulerAngles.z, 45.f, 0.5f);
  animator->SetNormalizedTime(1.f);
  EXPECT_NEAR(walker->transform().localEulerAngles.z, 90.f, 1e-3f);
  // A speed of 0 stops the state's time, but the normalized time is already 1, so the exit
  // transition can still be taken.
  animator->speed = 0.f;
  Seconds(1.f);
  EXPECT_EQ(animator->GetCurrentStateName(), "Idle") << "the exit time was already reached";
}

TEST_F(AnimatorTest, AHookThatPlaysAnotherStateRunsAfterTheCurrentSwitch) {
  probe->redirect = "Idle";
  Frames(1);
  // The Play made inside the enter hook finishes before this outer Play returns, as no frame
  // follows. Its "exit Dead" must come after "enter Dead", never in the middle of the first
  // switch.
  animator->Play("Dead");
  EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
  EXPECT_EQ(HookLog(), (std::vector<std::string>{"enter Idle", "exit Idle", "enter Dead", "exit Dead", "enter Idle"}));
}

TEST_F(AnimatorTest, UnknownNamesAreWarnedAboutAndChangeNothing) {
  Frames(1);
  // Empties the log, so the count at the end covers just the three calls below, one warning for
  // each.
  Log::TakeRecent();
  animator->SetBool("flying", true);
  animator->SetFloat("moving", 1.f);  // a bool, not a float
  animator->Play("Nowhere");
  EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
  EXPECT_FALSE(animator->GetBool("moving"));
  EXPECT_EQ(Log::TakeRecent().size(), 3u);
}

TEST_F(AnimatorTest, InstantiateCopiesTheControllerNotTheRunState) {
  animator->SetBool("moving", true);
  // After this frame the source is in Walk with "moving" set, so Idle and false on the copy can't
  // have come from its run state.
  Frames(1);
  GameObject* copy = Object::Instantiate(*walker);
  auto* copied = copy->GetComponent<Animator>();
  EXPECT_EQ(copied->states.size(), animator->states.size());
  EXPECT_EQ(copied->GetCurrentStateName(), "Idle");
  EXPECT_FALSE(copied->GetBool("moving"));
}

}  // namespace
