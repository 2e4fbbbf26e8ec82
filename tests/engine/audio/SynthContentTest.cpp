/*
 * Renders the sound definitions shipped with the game and checks properties a player would hear:
 * length, level, loop seams, brightness and a clip for each listed key. The suite setup reads and
 * renders the definitions one after another into function-local statics, and the tests then look
 * clips up there by full name or by key. That serial result is also the reference for the threaded
 * rendering test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioLog.h"
#include "engine/audio/ClipCache.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/audio/Synthesizer.h"

namespace {

// The game's clips, rendered once for the whole suite.
class SynthContentTest : public ::testing::Test {
 protected:
  // Goes straight to the Synthesizer and not through ClipCache, which keeps the reference
  // independent of the code that the threaded test compares with it. The stated length is stored
  // under the same name as the clip, so both maps have the same keys.
  static void SetUpTestSuite() {
    std::vector<std::string> errors;
    for (auto& d : SoundLibrary::Definitions(std::filesystem::path(HOLESHOT_CONTENT_DIR) / "sounds", errors)) {
      SynthScore score = Synthesizer::Read(d.json, d.pointer);
      stated()[score.name] = score.length;
      clips()[score.name] = Synthesizer::Render(score);
    }
    loadErrors() = errors;
  }
  // Built on first call and kept until the program ends, which is what lets a static setup
  // function and the separate test objects share one map.
  static std::map<std::string, std::shared_ptr<AudioClip>>& clips() {
    static std::map<std::string, std::shared_ptr<AudioClip>> c;
    return c;
  }
  static std::map<std::string, double>& stated() {
    static std::map<std::string, double> s;
    return s;
  }
  static std::vector<std::string>& loadErrors() {
    static std::vector<std::string> e;
    return e;
  }
  // Compares the key derived from each clip's name, not the name itself. If several clips share a
  // key, the first in name order is returned. The map still owns the clip, and null means that no
  // name matches.
  static const AudioClip* ByKey(const std::string& key) {
    for (auto& [name, clip] : clips())
      if (AudioLog::KeyOf(name) == key) return clip.get();
    return nullptr;
  }
  // Sign changes per second: high for a bright chime, low for a dull knock.
  static double CrossingRate(const AudioClip& c) {
    // Counts neighbouring samples of channel 0 where just one is negative; zero counts as
    // positive. A pure 440 Hz tone crosses twice per cycle, so it gives about 880 per second.
    int crossings = 0;
    for (std::size_t i = 1; i < c.frames(); ++i) crossings += (c.Sample(i - 1, 0) < 0) != (c.Sample(i, 0) < 0);
    return crossings / c.length();
  }
};

TEST_F(SynthContentTest, EveryDefinitionRendersToItsLengthWithoutClipping) {
  // The message after the check is evaluated only on failure, so front() is not called on an empty
  // list.
  EXPECT_TRUE(loadErrors().empty()) << loadErrors().front();
  ASSERT_FALSE(clips().empty());
  for (auto& [name, clip] : clips()) {
    SCOPED_TRACE(name);
    EXPECT_EQ(clip->frames(), static_cast<std::size_t>(std::llround(stated()[name] * AudioClip::kSampleRate)));
    EXPECT_LE(clip->Peak(), 1.f);
    EXPECT_GT(clip->Peak(), 0.1f) << "audible";
  }
}

TEST_F(SynthContentTest, RenderingOnSeveralThreadsGivesTheSerialClipsByteForByte) {
  std::vector<std::string> errors;
  auto defs = SoundLibrary::Definitions(std::filesystem::path(HOLESHOT_CONTENT_DIR) / "sounds", errors);
  std::vector<ClipCache::Request> requests;
  // Each request points into defs, which must not be resized or destroyed before GetAll returns.
  for (auto& d : defs) requests.push_back({&d.json, d.pointer});
  // Without this, clips left in memory by earlier work in the same process could answer the
  // requests and nothing would be rendered on the threads.
  ClipCache::ClearMemory();
  auto outcomes = ClipCache({}).GetAll(requests, 4);
  ClipCache::ClearMemory();
  ASSERT_EQ(outcomes.size(), defs.size());
  for (std::size_t i = 0; i < defs.size(); ++i) {
    ASSERT_TRUE(outcomes[i].clip) << defs[i].pointer << ": " << outcomes[i].error;
    // Uses at() so that an unknown name throws; the [] operator would insert a null clip and the
    // next line would dereference it.
    const auto& serial = clips().at(outcomes[i].clip->name());
    EXPECT_EQ(outcomes[i].clip->channels(), serial->channels()) << serial->name();
    // Comparing inside EXPECT_TRUE makes a failure print the clip's name and not the sample
    // values.
    EXPECT_TRUE(outcomes[i].clip->samples() == serial->samples()) << serial->name() << " differs";
  }
}

TEST_F(SynthContentTest, EveryKeyTheGamePlaysHasAClipNamedAfterIt) {
  const char* keys[] = {"Click1",
                        "Squirrelling(slapstick)",
                        "Hopscotch",
                        "CSWEEP11",
                        "XYLO_UP",
                        "SSWEEP08",
                        "ptwiiing-Vanto-8805_hifi",
                        "3bells",
                        "idg-zoop-intermed-2814_hifi",
                        "pickup_powerup",
                        "ActivateHole",
                        "find",
                        "beep",
                        "ponitsCrystall",
                        "SWITCH1",
                        "piehit2",
                        "SWITCH2",
                        "thud",
                        "Pop",
                        "boing",
                        "bigball_place",
                        "Ball_Falls",
                        "zhwick",
                        "Spiral1",
                        "gate_open",
                        "gate_close",
                        "plane",
                        "phaser",
                        "MagnetSnd",
                        "NFF-vinyl-scratch",
                        "Door",
                        "Fuse",
                        "d_bang",
                        "columnsUp",
                        "steamengine",
                        "Nails",
                        "waterfall4",
                        "Grass"};
  // A missing key does not stop the loop, so one run lists them all.
  for (const char* key : keys) EXPECT_NE(ByKey(key), nullptr) << key;
}

TEST_F(SynthContentTest, MusicRunsAtLeastHalfAMinuteBeforeItLoops) {
  for (const char* key : {"Squirrelling(slapstick)", "Hopscotch"}) {
    const AudioClip* music = ByKey(key);
    ASSERT_NE(music, nullptr) << key;
    EXPECT_GE(music->length(), 30.f) << key;
  }
}

// When a clip loops, frame 0 follows the last frame, so their difference is a step like any other.
// One larger than the clip itself contains would stand out as a click. Only channel 0 is compared.
TEST_F(SynthContentTest, LoopsJoinWithoutAJump) {
  for (const char* key : {"plane", "Fuse", "columnsUp", "Hopscotch", "Squirrelling(slapstick)"}) {
    const AudioClip* c = ByKey(key);
    ASSERT_NE(c, nullptr) << key;
    // The step across the seam is no larger than the loudest step inside the clip.
    float seam = std::abs(c->Sample(0, 0) - c->Sample(c->frames() - 1, 0));
    float largest = 0.f;
    for (std::size_t i = 1; i < c->frames(); ++i)
      largest = std::max(largest, std::abs(c->Sample(i, 0) - c->Sample(i - 1, 0)));
    EXPECT_LE(seam, largest) << key;
  }
}

TEST_F(SynthContentTest, AHolesChimeIsBrighterThanAWallsKnock) {
  const AudioClip* find = ByKey("find");
  const AudioClip* knock = ByKey("SWITCH2");
  ASSERT_TRUE(find && knock);
  // A factor of eight is three octaves: a knock with 100 crossings per second needs a chime with
  // more than 800.
  EXPECT_GT(CrossingRate(*find), 8 * CrossingRate(*knock));
  EXPECT_GT(find->length(), 2 * knock->length()) << "the chime rings on, the knock is short";
}

}  // namespace
