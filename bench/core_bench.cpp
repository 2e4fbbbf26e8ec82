// Frame-loop overhead and scene loading of the engine core.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

namespace {

class Spinner final : public Component {
 public:
  float angle = 0.f;
  float speed = 90.f;
  int waits = 0;
  void Start() override { StartRoutine(Pulse()); }
  void Update() override { angle += speed * Time::deltaTime; }
  // Never finishes: each pass suspends for a quarter second, so with frames of 1/60 s it wakes
  // about every 15th frame and otherwise just waits.
  Routine Pulse() {
    for (;;) {
      co_await Seconds(0.25f);
      ++waits;
    }
  }
  // WriteScene emits the key "speed" and the type name "Spinner" as plain text, so a rename here
  // has to be made there too.
  void Reflect(Reflector& r) override {
    Component::Reflect(r);
    r.Field("angle", angle);
    r.Field("speed", speed);
  }
};
HOLESHOT_COMPONENT(Spinner);

void BM_FrameLoop(benchmark::State& state) {
  Log::SetEchoToStderr(false);
  Engine engine(std::filesystem::temp_directory_path());
  const int objects = static_cast<int>(state.range(0));
  for (int i = 0; i < objects; ++i) GameObject::Create("spinner")->AddComponent<Spinner>();
  // Run once untimed, so that one-off work of the first frame stays out of the measured loop.
  engine.Frame(1.f / 60.f);
  for (auto _ : state) engine.Frame(1.f / 60.f);
  // Rate plus invert yields seconds per object and frame: 1000 objects in a 20 us frame show as
  // 20n.
  state.counters["ns_per_object"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * objects,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(BM_FrameLoop)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The stream is closed, and so flushed, when the function returns; the caller can load the file at
// once.
std::filesystem::path WriteScene(int objects) {
  auto dir = std::filesystem::temp_directory_path() / "holeshot_bench_content";
  std::filesystem::create_directories(dir / "scenes");
  auto file = dir / "scenes" / "big.json";
  std::ofstream out(file);
  out << "{\"scene\":\"big\",\"objects\":[";
  for (int i = 0; i < objects; ++i) {
    // Objects fill rows of 40: number 85 sits at [5,2] with speed 10. The comma precedes all but
    // the first, since JSON allows no trailing one.
    out << (i ? "," : "") << "{\"id\":\"o" << i << "\",\"name\":\"Spinner " << i << "\",\"position\":[" << i % 40 << ","
        << i / 40 << "],\"components\":[{\"type\":\"Spinner\",\"speed\":" << (i % 7) * 10 << "}]}";
  }
  out << "]}";
  return file;
}

void BM_SceneLoad(benchmark::State& state) {
  Log::SetEchoToStderr(false);
  auto file = WriteScene(static_cast<int>(state.range(0)));
  // Two levels up from scenes/big.json is the content root.
  Engine engine(file.parent_path().parent_path());
  for (auto _ : state) {
    if (!engine.LoadNow(file, LoadSceneMode::Single)) state.SkipWithError("the scene did not load");
  }
}
BENCHMARK(BM_SceneLoad)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
