// The shot solver's unit of work: one shot simulated from a level's ready ball, launch to the
// moment the next ball waits (or the level ends), in a copy of the process forked for it, as the
// solver runs it. Beside it, the same shots timed inside the copy (the frames alone), and the fork
// with no shot (what a copy costs). Level 1, and the level with the most bodies in the build list.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/AppOptions.h"
#include "engine/app/ForkPool.h"
#include "engine/app/Platform.h"
#include "engine/app/ShotDriver.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsModule.h"
#include "game/menus/GameMenu.h"

namespace {

constexpr int kShotFrames = 2400;

/// A bundled level loaded as the first scene of a run, played up to its first ready ball.
struct ReadyLevel {
  Engine engine{HOLESHOT_CONTENT_DIR};
  std::unique_ptr<ShotDriver> driver;
  explicit ReadyLevel(int buildIndex) {
    Log::SetEchoToStderr(false);
    GameMenu::OneStartShowMenu = true;
    Random::InitState(5489u);
    AppOptions options;
    options.headless = true;
    Platform::Install(engine, options);
    if (!engine.LoadNow(buildIndex)) return;
    driver = std::make_unique<ShotDriver>(engine);
    if (!driver->WaitReady(kShotFrames)) driver.reset();
    // As the solver readies a level for its shots.
    if (driver) ForkPool::UseLargePages();
  }
  /// Bodies of the physics world: the level's own and the static ones its colliders rest on.
  int Bodies() {
    PhysicsModule* physics = PhysicsModule::Current();
    return physics ? physics->world().GetBodyCount() : 0;
  }
};

/// The level of the build list with the most live bodies at its first ready ball.
int BusiestLevel(int* bodies) {
  static int best = -1, most = 0;
  if (best < 0) {
    Engine probe{HOLESHOT_CONTENT_DIR};
    const int count = probe.buildList().count();
    for (int i = 1; i < count; ++i) {
      // Each level in a copy of its own, as it would start in a fresh run.
      std::vector<std::string> n = ForkPool(1).Map(1, [i](int) {
        ReadyLevel level(i);
        return level.driver ? std::to_string(level.Bodies()) : std::string("0");
      });
      int b = n.front().empty() ? 0 : std::stoi(n.front());
      if (b > most) {
        most = b;
        best = i;
      }
    }
  }
  *bodies = most;
  return best;
}

/// Processor seconds spent so far by this process and by the copies it has waited for: on a
/// machine whose every core is busy with shots, what a shot costs is its processor time, the fork
/// and the copy's end included; the wall clock adds the wait for a core to take the copy up.
double ProcessorSeconds() {
  double seconds = 0;
  for (int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
    rusage u{};
    getrusage(who, &u);
    seconds += static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
               static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
  }
  return seconds;
}

void CountProcessorTime(benchmark::State& state, double since) {
  state.counters["cpu_ms"] = (ProcessorSeconds() - since) * 1e3 / static_cast<double>(state.iterations());
}

/// Kilobytes of this process's private memory held in 2 MB pages: what a copy need not copy entry
/// by entry. A write of this process to a large page while a copy shares it splits the page, so
/// the figure at the end of a benchmark shows how much of it outlived the forks.
double LargePagesKb() {
  std::ifstream rollup("/proc/self/smaps_rollup");
  const std::string key = "AnonHugePages:";
  for (std::string line; std::getline(rollup, line);)
    if (line.starts_with(key)) return std::stod(line.substr(key.size()));
  return 0;
}

/// Sixteen shots spread over aim and pull, taken in turn.
Shot ShotNumber(std::int64_t i) {
  const float angle = -60.f + 8.f * static_cast<float>(i % 16);
  const float pull = 0.4f + 0.04f * static_cast<float>((i * 7) % 16);
  return {angle, pull, -1};
}

void RunShots(benchmark::State& state, int buildIndex, bool timeFramesOnly) {
  ReadyLevel level(buildIndex);
  if (!level.driver) {
    state.SkipWithError("the level has no ready ball");
    return;
  }
  ForkPool one(1);
  state.counters["large_kb_start"] = LargePagesKb();
  std::int64_t shot = 0;
  double frames = 0;
  const double cpu = ProcessorSeconds();
  for (auto _ : state) {
    const Shot s = ShotNumber(shot++);
    std::vector<std::string> out = one.Map(1, [&](int) {
      auto begin = std::chrono::steady_clock::now();
      int before = Time::frameCount;
      level.driver->Play(s, kShotFrames);
      double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
      return std::to_string(seconds) + " " + std::to_string(Time::frameCount - before);
    });
    double seconds = 0;
    int played = 0;
    std::sscanf(out.front().c_str(), "%lf %d", &seconds, &played);
    frames += played;
    if (timeFramesOnly) state.SetIterationTime(seconds);
  }
  state.counters["shots_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["frames_per_shot"] = frames / static_cast<double>(state.iterations());
  CountProcessorTime(state, cpu);
  state.counters["large_kb_end"] = LargePagesKb();
  state.SetLabel("level " + std::to_string(buildIndex));
}

void BM_ShotForked(benchmark::State& state) { RunShots(state, static_cast<int>(state.range(0)), false); }
void BM_ShotFramesAlone(benchmark::State& state) { RunShots(state, static_cast<int>(state.range(0)), true); }

void BM_ForkAlone(benchmark::State& state) {
  ReadyLevel level(static_cast<int>(state.range(0)));
  if (!level.driver) {
    state.SkipWithError("the level has no ready ball");
    return;
  }
  ForkPool one(1);
  state.counters["large_kb_start"] = LargePagesKb();
  const double cpu = ProcessorSeconds();
  for (auto _ : state) benchmark::DoNotOptimize(one.Map(1, [](int) { return std::string("x"); }));
  CountProcessorTime(state, cpu);
  state.counters["large_kb_end"] = LargePagesKb();
}

}  // namespace

// The busiest level is found when the program starts, so both levels run under the same names.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  int bodies = 0;
  const int busiest = BusiestLevel(&bodies);
  benchmark::AddCustomContext("busiest level", std::to_string(busiest) + " (" + std::to_string(bodies) + " bodies)");
  struct Case {
    const char* name;
    void (*run)(benchmark::State&);
    bool manualTime;
  };
  for (const Case& c :
       {Case{"BM_ShotForked", BM_ShotForked, false}, Case{"BM_ShotFramesAlone", BM_ShotFramesAlone, true},
        Case{"BM_ForkAlone", BM_ForkAlone, false}}) {
    auto* b = benchmark::RegisterBenchmark(c.name, c.run)->Arg(1)->Unit(benchmark::kMillisecond);
    if (busiest > 1) b->Arg(busiest);
    // Each shot runs in another process: the time that counts is the wall clock's (or the copy's
    // own measure of its frames), never this process's CPU time.
    if (c.manualTime)
      b->UseManualTime();
    else
      b->UseRealTime();
    b->Repetitions(5)->ReportAggregatesOnly(true);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
