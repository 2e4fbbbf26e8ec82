// Costs of saving progress: the checked facade's reads, and the durable commit of a save.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "game/progress/PlayerPrefsHook.h"

namespace {

std::filesystem::path BenchDir() {
  return std::filesystem::temp_directory_path() / ("holeshot-store-bench-" + std::to_string(getpid()));
}

void BM_CheckedRead(benchmark::State& state) {
  KeyValueStore::Current().Close();
  PlayerPrefsHook::ResetForNewRun();
  PlayerPrefsHook::SetString("LevelScores", std::string(static_cast<std::size_t>(state.range(0)), 'x'));
  PlayerPrefsHook::prefsInitalazed = true;
  for (auto _ : state) benchmark::DoNotOptimize(PlayerPrefsHook::GetString("LevelScores", "Empty"));
  PlayerPrefsHook::ResetForNewRun();
}
BENCHMARK(BM_CheckedRead)->Arg(16)->Arg(4096);

// A save as the pause screen makes it: a few changed keys plus the rewritten index.
void BM_SaveAfterChanges(benchmark::State& state) {
  Log::SetEchoToStderr(false);
  std::filesystem::remove_all(BenchDir());
  KeyValueStore::Current().Open(BenchDir());
  PlayerPrefsHook::ResetForNewRun();
  for (int i = 0; i < 10; ++i) PlayerPrefsHook::SetInt("key" + std::to_string(i), i);
  int n = 0;
  for (auto _ : state) {
    for (int i = 0; i < state.range(0); ++i) PlayerPrefsHook::SetInt("key" + std::to_string(i), ++n);
    PlayerPrefsHook::Save();
  }
  KeyValueStore::Current().Close();
  PlayerPrefsHook::ResetForNewRun();
  std::filesystem::remove_all(BenchDir());
}
BENCHMARK(BM_SaveAfterChanges)->Arg(1)->Arg(10);

}  // namespace
