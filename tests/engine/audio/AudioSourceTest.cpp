/*
 * Checks AudioSource together with the AudioModule and its mixer, in frames of 1/60 s. The fixture
 * registers two short clips and makes one source. Each test then acts on the source, runs frames,
 * and reads the outcome from the source itself, from the mixer's voices or from the log that
 * Platform::takeSounds hands out.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTestClips.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "support/EngineFixture.h"

namespace {

class AudioSourceTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    audio = engine->GetModule<AudioModule>();
    ASSERT_NE(audio, nullptr);
    audio->clips().Add(ConstantClip("hum.loop", 0.5f));
    audio->clips().Add(ConstantClip("tick.v1", 0.1f));
    source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    source->clip = "hum.loop";
    // Empties the log, so a test sees only the sounds it asked for itself.
    Platform::takeSounds();
  }

  AudioModule* audio = nullptr;
  AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, PlayRunsForTheClipsLengthThenEnds) {
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  Frames(15);  // 0.25 s
  EXPECT_NEAR(source->time(), 0.25f, 0.02f);
  // 33 frames in all, 0.55 s, which is past the end of the 0.5 s clip.
  Frames(18);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->time(), 0.f);
}

TEST_F(AudioSourceTest, LoopPlaysOnAndPauseKeepsItsPlace) {
  source->loop = true;
  source->Play();
  Frames(45);  // 0.75 s into a 0.5 s loop
  ASSERT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.25f, 0.02f);
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  // Read after the pause, so it is the place the source must both keep and go on from.
  float held = source->time();
  Frames(30);
  EXPECT_FLOAT_EQ(source->time(), held);
  source->Play();  // a paused source with the same clip goes on where it was
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->time(), held);
}

TEST_F(AudioSourceTest, OneShotsOverlapWithoutTouchingTheClip) {
  source->loop = true;
  source->Play();
  source->PlayOneShot("tick.v1");
  source->PlayOneShot("tick.v1", 0.5f);
  // One voice for the loop and one for each tick: a second one-shot does not replace the first.
  EXPECT_EQ(audio->mixer().voiceCount(), 3u);
  // 12 frames are 0.2 s, twice the length of a tick.
  Frames(12);  // the ticks are over, the loop goes on
  EXPECT_EQ(audio->mixer().voiceCount(), 1u);
  EXPECT_TRUE(source->isPlaying());
  source->PlayOneShot("tick.v1");
  // Stop ends the one-shots along with the clip, unlike PlayOneShot, which leaves the clip
  // running.
  source->Stop();
  EXPECT_EQ(audio->mixer().voiceCount(), 0u);
}

TEST_F(AudioSourceTest, DisablingOrDestroyingStopsEverything) {
  source->Play();
  source->PlayOneShot("tick.v1");
  source->gameObject().SetActive(false);
  EXPECT_EQ(audio->mixer().voiceCount(), 0u);
  source->gameObject().SetActive(true);  // playOnAwake plays again when enabled
  EXPECT_TRUE(source->isPlaying());
  Object::Destroy(&source->gameObject());
  // The voices are counted only after a frame has run since the Destroy call.
  Frames(1);
  EXPECT_EQ(audio->mixer().voiceCount(), 0u);
}

TEST_F(AudioSourceTest, VolumeAndMuteReachPlayingVoicesAtTheEndOfTheFrame) {
  source->Play();
  source->PlayOneShot("tick.v1", 0.5f);
  Frames(1);
  source->volume = 0.4f;
  Frames(1);
  // The clip's voice follows the source's 0.4; the one-shot keeps its own factor, 0.4 * 0.5 = 0.2.
  // Only two frames have passed, so the 0.1 s tick is still there to be read.
  std::vector<float> volumes;
  for (auto& v : audio->mixer().voices()) volumes.push_back(v.volume);
  EXPECT_EQ(volumes, (std::vector<float>{0.4f, 0.2f}));
  source->mute = true;
  Frames(1);
  EXPECT_TRUE(source->isPlaying()) << "a muted source plays on, silently";
}

TEST_F(AudioSourceTest, AudioLogRecordsKeyClipLoopAndTime) {
  Frames(3);
  source->loop = true;
  source->Play();
  source->PlayOneShot("tick.v1");
  source->PlayOneShot("no such clip");
  nlohmann::json played = Platform::takeSounds();
  // Three calls but two entries: a clip that does not exist leaves none.
  ASSERT_EQ(played.size(), 2u);
  // The key is the clip's name up to the dot, "hum" for "hum.loop", and the time is the game time
  // at which Play was called.
  EXPECT_EQ(played[0], (nlohmann::json{{"key", "hum"}, {"clip", "hum.loop"}, {"loop", true}, {"time", Time::time}}));
  EXPECT_EQ(played[1]["key"], "tick");
  EXPECT_EQ(played[1]["loop"], false);
  EXPECT_TRUE(Platform::takeSounds().empty()) << "taken entries are gone";
}

TEST_F(AudioSourceTest, ApplicationPauseAndListenerPauseHoldTheSound) {
  source->Play();
  Frames(6);
  float before = source->time();
  // The pause holds the sound from outside: time stands still, yet isPlaying stays true, unlike
  // after the source's own Pause.
  engine->SendApplicationPause(true);
  Frames(6);
  EXPECT_FLOAT_EQ(source->time(), before);
  EXPECT_TRUE(source->isPlaying()) << "the source's own state is untouched";
  engine->SendApplicationPause(false);
  AudioListener::pause = true;
  Frames(6);
  EXPECT_FLOAT_EQ(source->time(), before);
  // The flag is static and shared by all sources, so it has to be cleared again.
  AudioListener::pause = false;
  // 7 frames are about 0.117 s, within the tolerance around 0.1 s.
  Frames(7);
  EXPECT_NEAR(source->time(), before + 0.1f, 0.02f);
}

TEST_F(AudioSourceTest, ReadOnlyStateRefusesWritesAndDetachedSourcesAreSafe) {
  FieldCollector fields;
  // Reaches the field the way generic code does, through its reflected access and a pointer to the
  // value.
  source->Reflect(fields);
  const FieldAccess* playing = fields.Find("isPlaying");
  ASSERT_NE(playing, nullptr);
  bool value = true;
  EXPECT_THROW(playing->set(&value), std::invalid_argument);

  // Belongs to no game object, so the calls below must pass without one and start nothing.
  AudioSource detached;
  detached.Play();
  detached.PlayOneShot("tick.v1");
  detached.Stop();
  EXPECT_FALSE(detached.isPlaying());
}

}  // namespace
