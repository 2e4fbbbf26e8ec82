/*
 * Checks how AudioMixer keeps the time of its voices and sums them. Each test steps a mixer by
 * hand with Advance or AdvanceFrames, so no engine or sound output is involved.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioTestClips.h"

namespace {

TEST(AudioMixerTest, OneShotEndsAtItsLengthAndLoopWraps) {
  AudioMixer mixer;
  VoiceId once = mixer.Start(ConstantClip("once", 0.5f), 1.f, false);
  VoiceId loop = mixer.Start(ConstantClip("loop", 0.5f), 1.f, true);
  mixer.Advance(0.4);
  EXPECT_TRUE(mixer.Exists(once));
  EXPECT_NEAR(mixer.TimeOf(once), 0.4f, 1e-3f);
  // The total is now 0.6 s, past the 0.5 s clips: the one-shot is gone and the loop stands at 0.1
  // s.
  mixer.Advance(0.2);
  EXPECT_FALSE(mixer.Exists(once));
  ASSERT_TRUE(mixer.Exists(loop));
  EXPECT_NEAR(mixer.TimeOf(loop), 0.1f, 1e-3f);
}

TEST(AudioMixerTest, PausedVoicesAndAPausedMixerHoldTheirPlace) {
  AudioMixer mixer;
  VoiceId a = mixer.Start(ConstantClip("a", 1.f), 1.f, false);
  VoiceId b = mixer.Start(ConstantClip("b", 1.f), 1.f, false);
  mixer.SetPaused(a, true);
  mixer.Advance(0.25);
  EXPECT_FLOAT_EQ(mixer.TimeOf(a), 0.f);
  EXPECT_NEAR(mixer.TimeOf(b), 0.25f, 1e-3f);
  mixer.SetMasterPaused(true);
  mixer.Advance(0.5);
  EXPECT_NEAR(mixer.TimeOf(b), 0.25f, 1e-3f);
  mixer.SetMasterPaused(false);
  mixer.SetPaused(a, false);
  // Voice a was held through both earlier steps and has only this one behind it; b missed just the
  // one under the master pause.
  mixer.Advance(0.25);
  EXPECT_NEAR(mixer.TimeOf(a), 0.25f, 1e-3f);
  EXPECT_NEAR(mixer.TimeOf(b), 0.5f, 1e-3f);
}

TEST(AudioMixerTest, FractionalFramesAddUpOverManyAdvances) {
  AudioMixer mixer;
  VoiceId v = mixer.Start(ConstantClip("v", 2.f), 1.f, false);
  // Where 1/60 s is not a whole number of samples, dropping the remainder on each call would add
  // up to more than the one sample allowed below.
  for (int i = 0; i < 60; ++i) mixer.Advance(1.0 / 60.0);
  EXPECT_NEAR(mixer.TimeOf(v), 1.f, 1.f / AudioClip::kSampleRate + 1e-6f);
}

TEST(AudioMixerTest, MixSumsVoicesScaledByVoiceAndMasterVolume) {
  AudioMixer mixer;
  mixer.Start(ConstantClip("a", 1.f, 16384), 0.5f, false);
  mixer.Start(ConstantClip("b", 1.f, 16384), 1.f, false);
  mixer.SetMasterVolume(0.5f);
  // Ten frames of two channels, so out[19] is the second channel of the last frame.
  std::vector<float> out(2 * 10, 0.f);
  mixer.AdvanceFrames(10, out.data());
  // (0.5 + 1.0) * 0.5 of a half-scale sample, on both channels.
  EXPECT_NEAR(out[0], 0.375f, 1e-4f);
  EXPECT_NEAR(out[19], 0.375f, 1e-4f);
}

TEST(AudioMixerTest, EmptyOrMissingClipsStartNothing) {
  AudioMixer mixer;
  // 0 is the id for "nothing started".
  EXPECT_EQ(mixer.Start(nullptr, 1.f, false), 0u);
  EXPECT_EQ(mixer.Start(std::make_shared<AudioClip>("empty", 1, std::vector<std::int16_t>{}), 1.f, true), 0u);
  // Neither id belongs to a voice; both calls must do nothing.
  mixer.Stop(12345);
  mixer.SetPaused(0, true);
  EXPECT_EQ(mixer.voiceCount(), 0u);
}

}  // namespace
