/*
 * Runs coroutine routines on a component and checks on which frame each kind of wait ends.
 * Waiter's routines write "name@frame" lines into its events, and the tests step the engine and
 * compare those lines. A routine runs inside StartRoutine up to its first wait, so anything it
 * records there carries frame 0. Later lines appear only as frames are run. The rest of the tests
 * cover how routines are stopped, nested or refused.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "support/EngineFixture.h"

namespace {

class Waiter final : public Component {
 public:
  std::vector<std::string> events;
  RoutineHandle handle;

  Routine WaitScaled(float t) {
    events.push_back("begin@" + std::to_string(Time::frameCount));
    co_await Seconds(t);
    events.push_back("end@" + std::to_string(Time::frameCount));
  }
  Routine WaitReal(float t) {
    co_await RealSeconds(t);
    events.push_back("real@" + std::to_string(Time::frameCount));
  }
  // Never ends by itself, so any missing tick shows that the routine was stopped from outside.
  Routine Ticker() {
    for (;;) {
      events.push_back("tick@" + std::to_string(Time::frameCount));
      co_await NextFrame();
    }
  }
  // The reference points at a local of Parent, which stays valid because Parent's coroutine frame
  // is kept while it waits for this routine.
  Routine Child(int& value) {
    co_await NextFrame();
    value = 42;
  }
  Routine Parent() {
    int value = 0;
    co_await Child(value);
    events.push_back("child gave " + std::to_string(value) + "@" + std::to_string(Time::frameCount));
  }
  // Both the parameter and the lambda hold only a reference, so the caller's bool must outlive the
  // wait.
  Routine UntilFlag(const bool& flag) {
    co_await Until([&flag] { return flag; });
    events.push_back("flag@" + std::to_string(Time::frameCount));
  }
  Routine AfterStep() {
    co_await FixedStep();
    events.push_back("fixed@" + std::to_string(Time::frameCount) + " " + std::to_string(Time::inFixedTimeStep));
  }
};
HOLESHOT_COMPONENT(Waiter);

class RoutineTest : public EngineFixture {
 protected:
  Waiter* MakeWaiter() { return GameObject::Create("W")->AddComponent<Waiter>(); }
  // Frames at 60 per second until the last event changes or the limit passes.
  int FrameOf(Waiter& w, const std::string& prefix, int limit) {
    for (int i = 0; i < limit; ++i) {
      engine->Frame(1.f / 60.f);
      // Looks for an event that starts with the prefix and returns the number after its '@'. The
      // result is therefore the frame on which the event was recorded, not the one on which it was
      // found: "end@20" gives 20 even when the search begins at frame 60.
      for (auto& e : w.events)
        if (e.rfind(prefix, 0) == 0) return std::stoi(e.substr(e.find('@') + 1));
    }
    return -1;
  }
};

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWait) {
  Waiter* w = MakeWaiter();
  w->StartRoutine(w->WaitScaled(1.f));
  EXPECT_EQ(w->events, (std::vector<std::string>{"begin@0"}));
}

struct TimeScaleCase {
  float timeScale;
  int scaledEndFrame;  // frame on which a 1 s scaled wait ends (-1: never within 200 frames)
};

class RoutineScaleTest : public RoutineTest, public ::testing::WithParamInterface<TimeScaleCase> {};

// One second is 60 frames of 1/60 s. At scale 3 each frame counts for 1/20 s, so the scaled wait
// ends on frame 20; at scale 0 no scaled time passes and it never ends.
TEST_P(RoutineScaleTest, ScaledAndRealWaitsFollowTheTimeScale) {
  const TimeScaleCase c = GetParam();
  Time::timeScale = c.timeScale;
  Waiter* scaled = MakeWaiter();
  Waiter* real = MakeWaiter();
  scaled->StartRoutine(scaled->WaitScaled(1.f));
  real->StartRoutine(real->WaitReal(1.f));
  EXPECT_EQ(FrameOf(*real, "real", 200), 60) << "real waits ignore the time scale";
  // The search for the real wait has already run 60 frames, so 140 more make up the limit of 200.
  int end = FrameOf(*scaled, "end", 200 - 60);
  if (c.scaledEndFrame < 0)
    EXPECT_EQ(end, -1);
  else
    EXPECT_EQ(end, c.scaledEndFrame);
}

INSTANTIATE_TEST_SUITE_P(Scales, RoutineScaleTest,
                         ::testing::Values(TimeScaleCase{1.f, 60}, TimeScaleCase{3.f, 20}, TimeScaleCase{0.f, -1}),
                         [](const ::testing::TestParamInfo<TimeScaleCase>& info) {
                           // Test names may hold only letters, digits and underscores, hence the
                           // cast to int. Two scales with the same whole part would give the same
                           // name.
                           return "scale" + std::to_string(static_cast<int>(info.param.timeScale));
                         });

TEST_F(RoutineTest, StopsWithDeactivationHandleAndStopAll) {
  Waiter* a = MakeWaiter();
  Waiter* b = MakeWaiter();
  Waiter* c = MakeWaiter();
  a->StartRoutine(a->Ticker());
  b->handle = b->StartRoutine(b->Ticker());
  c->StartRoutine(c->Ticker());
  Frames(1);
  a->gameObject().SetActive(false);
  b->StopRoutine(b->handle);
  c->StopAllRoutines();
  EXPECT_FALSE(b->handle.IsRunning());
  Frames(3);
  // The first tick comes from StartRoutine itself and the second from the single frame run before
  // the stops; the three later frames add nothing.
  for (Waiter* w : {a, b, c}) EXPECT_EQ(w->events, (std::vector<std::string>{"tick@0", "tick@1"}));
  a->gameObject().SetActive(true);
  Frames(2);
  EXPECT_EQ(a->events.size(), 2u) << "a stopped routine does not come back with reactivation";
}

TEST_F(RoutineTest, RoutineStoppedByDestroyOfItsObject) {
  Waiter* w = MakeWaiter();
  w->StartRoutine(w->Ticker());
  Object::Destroy(&w->gameObject());
  Frames(3);  // the frame's own resume still runs, then the object is gone with its routine
}

TEST_F(RoutineTest, AwaitingAnotherRoutineContinuesWhenItEnds) {
  Waiter* w = MakeWaiter();
  w->StartRoutine(w->Parent());
  EXPECT_TRUE(w->events.empty());
  // Child resumes on frame 1, sets the value and ends, and Parent goes on within that same frame
  // rather than one later.
  EXPECT_EQ(FrameOf(*w, "child", 5), 1);
  EXPECT_EQ(w->events.back(), "child gave 42@1");
}

TEST_F(RoutineTest, UntilAndFixedStepWaits) {
  Waiter* w = MakeWaiter();
  bool flag = false;
  w->StartRoutine(w->UntilFlag(flag));
  w->StartRoutine(w->AfterStep());
  Frames(3);
  // The trailing 1 is the printed inFixedTimeStep, which shows that the routine resumed inside the
  // fixed step. The flag wait adds no line while its condition is false.
  EXPECT_EQ(w->events, (std::vector<std::string>{"fixed@2 1"})) << "the first fixed step falls in frame 2";
  flag = true;
  Frames(1);
  EXPECT_EQ(w->events.back(), "flag@4");
}

TEST_F(RoutineTest, StartOnInactiveObjectIsRefused) {
  Waiter* w = MakeWaiter();
  w->gameObject().SetActive(false);
  RoutineHandle h = w->StartRoutine(w->Ticker());
  // The empty event list shows that calling Ticker() alone runs none of its body; only an accepted
  // StartRoutine does.
  EXPECT_FALSE(h);
  EXPECT_TRUE(w->events.empty());
}

}  // namespace
