// The cost of playing a bundled level headless: one frame of game logic with physics, as
// simulated seconds per wall-clock second.
#include <benchmark/benchmark.h>

#include "engine/app/AppOptions.h"
#include "engine/app/Platform.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/menus/GameMenu.h"

namespace {

void BM_PlayLevelHeadless(benchmark::State& state) {
  Log::SetEchoToStderr(false);
  GameMenu::OneStartShowMenu = true;
  Engine engine(HOLESHOT_CONTENT_DIR);
  AppOptions options;
  options.headless = true;
  Platform::Install(engine, options);
  if (!engine.LoadNow(static_cast<int>(state.range(0)))) {
    state.SkipWithError("the level did not load");
    return;
  }
  const float dt = 1.f / 60.f;
  for (int i = 0; i < 400; ++i) engine.Frame(dt);  // past the intro, the ball waits in the catapult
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

}  // namespace
