/*
 * Runs an engine whose audio module captures to a WAV file, plays a tone halfway through one
 * second of frames, and checks the samples at moments before, during and after it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "TestPaths.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTestClips.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace {
namespace fs = std::filesystem;

// Skips the 44 bytes of a plain PCM WAV header and takes the rest as 16-bit samples. The file must
// be at least that long, as the subtraction is unsigned.
std::vector<std::int16_t> ReadWavSamples(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  std::vector<std::int16_t> samples((bytes.size() - 44) / 2);
  std::memcpy(samples.data(), bytes.data() + 44, samples.size() * 2);
  return samples;
}

TEST(AudioCaptureTest, AHeadlessRunCanBeListenedToInFrameTime) {
  Log::SetEchoToStderr(false);
  fs::path file = fs::temp_directory_path() / ("holeshot-capture-" + std::to_string(::getpid()) + ".wav");
  {
    // Lives in an inner block so that the engine and its audio module are gone before the file is
    // read.
    Engine engine(HOLESHOT_TEST_FIXTURES);
    AudioSettings settings;
    settings.contentDir = HOLESHOT_TEST_FIXTURES;
    settings.captureFile = file;
    auto* audio = engine.AddModule(std::make_unique<AudioModule>(settings));
    audio->clips().Add(ConstantClip("tone", 0.25f, 16000));
    auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    EXPECT_FALSE(audio->audible()) << "the output opens with the first frame";
    for (int i = 0; i < 30; ++i) engine.Frame(1.f / 60.f);  // 0.5 s of silence
    ASSERT_TRUE(audio->audible());
    source->PlayOneShot("tone");
    for (int i = 0; i < 30; ++i) engine.Frame(1.f / 60.f);
  }
  auto samples = ReadWavSamples(file);
  fs::remove(file);
  ASSERT_EQ(samples.size(), 2u * AudioClip::kSampleRate);  // one second of stereo
  // Channels are interleaved. The cast comes before the doubling, so the index is even and lands
  // on the first channel.
  auto at = [&](double seconds) { return samples[2 * static_cast<std::size_t>(seconds * AudioClip::kSampleRate)]; };
  EXPECT_EQ(at(0.4), 0);
  EXPECT_NEAR(at(0.6), 16000, 2);  // the tone from the frame after it was asked for
  // The 0.25 s tone starts at about 0.5 s and is over by about 0.75 s.
  EXPECT_EQ(at(0.9), 0);
}

}  // namespace
