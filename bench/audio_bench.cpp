// Start-up cost of the game's clip set and the cost of mixing sound.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/ClipCache.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/audio/Synthesizer.h"

namespace {
namespace fs = std::filesystem;

fs::path Sounds() { return fs::path(HOLESHOT_CONTENT_DIR) / "sounds"; }

// Rendering every definition, as the first run does.
void BM_SynthesiseClipSet(benchmark::State& state) {
  std::vector<std::string> errors;
  auto defs = SoundLibrary::Definitions(Sounds(), errors);
  double seconds = 0;
  for (auto _ : state) {
    seconds = 0;
    for (auto& d : defs) seconds += Synthesizer::Render(d.json, d.pointer)->length();
  }
  state.counters["clips"] = static_cast<double>(defs.size());
  state.counters["audio_s"] = seconds;
}
BENCHMARK(BM_SynthesiseClipSet)->Unit(benchmark::kMillisecond);

// The same definitions as start-up renders them on a first run: on SoundLibrary's threads, from
// an empty memory and no disk cache (its pair is the serial rendering above).
void BM_SynthesiseClipSetOnThreads(benchmark::State& state) {
  std::vector<std::string> errors;
  auto defs = SoundLibrary::Definitions(Sounds(), errors);
  std::vector<ClipCache::Request> requests;
  for (auto& d : defs) requests.push_back({&d.json, d.pointer});
  for (auto _ : state) {
    ClipCache::ClearMemory();
    benchmark::DoNotOptimize(ClipCache({}).GetAll(requests, SoundLibrary::kMaxThreads));
  }
  ClipCache::ClearMemory();
  state.counters["clips"] = static_cast<double>(defs.size());
}
BENCHMARK(BM_SynthesiseClipSetOnThreads)->Unit(benchmark::kMillisecond)->UseRealTime();

// Start-up of later runs: every clip read back from the disk cache.
void BM_LoadClipSetFromDiskCache(benchmark::State& state) {
  fs::path cache = fs::temp_directory_path() / "holeshot-audio-bench-cache";
  std::vector<std::string> errors;
  SoundLibrary::Load(Sounds(), cache, errors);
  for (auto _ : state) {
    ClipCache::ClearMemory();
    benchmark::DoNotOptimize(SoundLibrary::Load(Sounds(), cache, errors));
  }
  ClipCache::ClearMemory();
  fs::remove_all(cache);
}
BENCHMARK(BM_LoadClipSetFromDiskCache)->Unit(benchmark::kMillisecond);

// One second of stereo output with N looping voices (what a capture file costs).
void BM_MixOneSecond(benchmark::State& state) {
  std::vector<std::string> errors;
  auto clips = SoundLibrary::Load(Sounds(), {}, errors);
  AudioMixer mixer;
  for (int i = 0; i < state.range(0); ++i) mixer.Start(clips[static_cast<std::size_t>(i) % clips.size()], 0.5f, true);
  std::vector<float> out(2 * AudioClip::kSampleRate);
  for (auto _ : state) {
    std::fill(out.begin(), out.end(), 0.f);
    mixer.AdvanceFrames(AudioClip::kSampleRate, out.data());
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_MixOneSecond)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond);

// Tracking alone, as every headless frame does.
void BM_TrackSixtyFrames(benchmark::State& state) {
  std::vector<std::string> errors;
  auto clips = SoundLibrary::Load(Sounds(), {}, errors);
  AudioMixer mixer;
  for (int i = 0; i < 32; ++i) mixer.Start(clips[static_cast<std::size_t>(i) % clips.size()], 0.5f, true);
  for (auto _ : state)
    for (int f = 0; f < 60; ++f) mixer.Advance(1.0 / 60.0);
}
BENCHMARK(BM_TrackSixtyFrames)->Unit(benchmark::kMicrosecond);

}  // namespace
