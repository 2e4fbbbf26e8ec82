// The cost of playing a bundled level headless (simulated seconds per wall-clock second); one frame
// of the busiest level's game logic alone, beside its bare Box2D step; and the aiming path beside
// plain ray casts in the same level.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>

#include "engine/app/AppOptions.h"
#include "engine/app/DataDir.h"
#include "engine/app/Platform.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectPaths.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/UIModule.h"
#include "game/ball/Ball.h"
#include "game/menus/GameMenu.h"

namespace {

/// A bundled level loaded as the first scene of a run, played past its intro: the ball waits in
/// the catapult.
struct ShippedLevel {
  static constexpr float kFrame = 1.f / 60.f;
  Engine engine{HOLESHOT_CONTENT_DIR};
  bool loaded = false;
  explicit ShippedLevel(int buildIndex) {
    Log::SetEchoToStderr(false);
    GameMenu::OneStartShowMenu = true;
    AppOptions options;
    options.headless = true;
    Platform::Install(engine, options);
    loaded = engine.LoadNow(buildIndex);
    for (int i = 0; loaded && i < 400; ++i) engine.Frame(kFrame);
  }
};

void BM_PlayLevelHeadless(benchmark::State& state) {
  ShippedLevel level(static_cast<int>(state.range(0)));
  if (!level.loaded) {
    state.SkipWithError("the level did not load");
    return;
  }
  Engine& engine = level.engine;
  const float dt = ShippedLevel::kFrame;
  int frame = 0;
  for (auto _ : state) {
    // A shot every four seconds keeps a ball flying through most frames.
    if (frame % 240 == 0) Input::QueuePointer(Input::PointerAction::Down, Input::worldToScreen({0.f, -3.1f}));
    if (frame % 240 == 2) Input::QueuePointer(Input::PointerAction::Move, Input::worldToScreen({0.3f, -4.2f}));
    if (frame % 240 == 12) Input::QueuePointer(Input::PointerAction::Up, Input::worldToScreen({0.3f, -4.2f}));
    engine.Frame(dt);
    ++frame;
  }
  state.counters["realtime_factor"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * dt, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlayLevelHeadless)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

constexpr int kBusiestLevel = 4;

// Every module but physics: the frame is the components' updates, routines, input, UI and sound.
void BM_BusiestLevelLogicFrame(benchmark::State& state) {
  Log::SetEchoToStderr(false);
  GameMenu::OneStartShowMenu = true;
  Engine engine{HOLESHOT_CONTENT_DIR};
  engine.AddModule(std::make_unique<InputModule>());
  engine.AddModule(std::make_unique<RenderModule>(engine));
  engine.AddModule(std::make_unique<UIModule>());
  engine.AddModule(std::make_unique<AudioModule>(AudioSettings{engine.contentDir(), DataDir::current, true, ""}));
  if (!engine.LoadNow(kBusiestLevel)) {
    state.SkipWithError("the level did not load");
    return;
  }
  for (int i = 0; i < 400; ++i) engine.Frame(ShippedLevel::kFrame);
  for (auto _ : state) engine.Frame(ShippedLevel::kFrame);
}
BENCHMARK(BM_BusiestLevelLogicFrame)->Unit(benchmark::kMicrosecond);

// The same level's Box2D world stepped bare, with a ball in flight, as the physics module steps it.
void BM_BusiestLevelBox2DStep(benchmark::State& state) {
  ShippedLevel level(kBusiestLevel);
  PhysicsModule* physics = PhysicsModule::Current();
  if (!level.loaded || !physics) {
    state.SkipWithError("the level did not load");
    return;
  }
  Input::QueuePointer(Input::PointerAction::Down, Input::worldToScreen({0.f, -3.1f}));
  level.engine.Frame(ShippedLevel::kFrame);
  level.engine.Frame(ShippedLevel::kFrame);
  Input::QueuePointer(Input::PointerAction::Move, Input::worldToScreen({0.3f, -4.2f}));
  for (int i = 0; i < 10; ++i) level.engine.Frame(ShippedLevel::kFrame);
  Input::QueuePointer(Input::PointerAction::Up, Input::worldToScreen({0.3f, -4.2f}));
  for (int i = 0; i < 6; ++i) level.engine.Frame(ShippedLevel::kFrame);
  b2World& world = physics->world();
  for (auto _ : state) world.Step(Time::fixedDeltaTime, 8, 3);
  state.counters["bodies"] = world.GetBodyCount();
}
BENCHMARK(BM_BusiestLevelBox2DStep)->Unit(benchmark::kMicrosecond);

// The aiming aid at full pull in a bundled level, beside 32 plain ray casts of the same world.
struct AimedLevel {
  ShippedLevel level{1};
  Ball* ball = nullptr;
  AimedLevel() {
    if (!level.loaded) return;
    Engine& engine = level.engine;
    Input::QueuePointer(Input::PointerAction::Down, Input::worldToScreen({0.f, -3.1f}));
    engine.Frame(ShippedLevel::kFrame);
    engine.Frame(ShippedLevel::kFrame);
    Input::QueuePointer(Input::PointerAction::Move, Input::worldToScreen({0.4f, -5.5f}));
    for (int i = 0; i < 10; ++i) engine.Frame(ShippedLevel::kFrame);
    GameObject* held = ObjectPaths::FindById("ball");
    ball = held ? held->GetComponent<Ball>() : nullptr;
  }
};

void BM_PredictedPath(benchmark::State& state) {
  AimedLevel level;
  if (!level.ball) {
    state.SkipWithError("no ball in the catapult");
    return;
  }
  for (auto _ : state) level.ball->CheckTrajectoryHit();
  state.counters["vertices"] = static_cast<double>(level.ball->HitBallPoints.size());
}
BENCHMARK(BM_PredictedPath)->Unit(benchmark::kMicrosecond);

void BM_RayCasts32(benchmark::State& state) {
  AimedLevel level;
  if (!level.ball) {
    state.SkipWithError("no ball in the catapult");
    return;
  }
  Vec2 origin = level.ball->transform().position();
  for (auto _ : state) {
    for (int i = 0; i < 32; ++i) {
      float a = 0.3f + 0.08f * static_cast<float>(i);
      benchmark::DoNotOptimize(Physics2D::Raycast(origin, {std::cos(a), std::sin(a)}, 12.8f));
    }
  }
}
BENCHMARK(BM_RayCasts32)->Unit(benchmark::kMicrosecond);

}  // namespace
