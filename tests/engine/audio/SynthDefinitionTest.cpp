/*
 * Checks how JSON sound definitions turn into notes and samples, and how faults in them are
 * reported. Broken definitions must throw a SynthError whose text begins with the pointer of the
 * fault. Good ones are mostly examined as the score from Synthesizer::Read, where times, pitches
 * and gains can be worked out by hand; only the behaviour at a clip's end needs rendered samples.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/audio/SynthError.h"
#include "engine/audio/SynthJson.h"
#include "engine/audio/Synthesizer.h"

namespace {
using nlohmann::json;

struct BadCase {
  const char* definition;
  const char* where;  // the pointer the message must name
};

class SynthDefinitionErrorTest : public ::testing::TestWithParam<BadCase> {};

// Searching backwards from position 0 finds the text only at the very start, so this is a prefix
// test. The colon in each expected pointer matters: "/layers/0/notes/0:" does not accept an error
// reported deeper inside that note.
TEST_P(SynthDefinitionErrorTest, NamesThePlaceOfTheFault) {
  try {
    Synthesizer::Render(json::parse(GetParam().definition), "");
    FAIL() << "rendered a broken definition";
  } catch (const SynthError& e) {
    EXPECT_EQ(std::string(e.what()).rfind(GetParam().where, 0), 0u) << e.what();
  }
}

// A fault in a pattern's text is reported at the play entry that uses it, with the pattern's name
// added, as the "C4:x" case shows. The two-number env is refused, while the one-shot test further
// down renders with four.
INSTANTIATE_TEST_SUITE_P(
    Faults, SynthDefinitionErrorTest,
    ::testing::Values(
        BadCase{R"({"length": 1, "layers": [{}]})", "/name:"}, BadCase{R"({"name": "a", "layers": [{}]})", "/length:"},
        BadCase{R"({"name": "a", "length": -1, "layers": [{}]})", "/length:"},
        BadCase{R"({"name": "a", "length": 1, "layers": []})", "/layers:"},
        BadCase{R"({"name": "a", "length": 1, "layers": [{"wave": "sin"}]})", "/layers/0/wave:"},
        BadCase{R"({"name": "a", "length": 1, "layers": [{"pitch": "H4"}]})", "/layers/0/pitch:"},
        BadCase{R"({"name": "a", "length": 1, "layers": [{"colour": 3}]})", "/layers/0/colour:"},
        BadCase{R"({"name": "a", "length": 1, "layers": [{"env": [0.1, 0.1]}]})", "/layers/0/env:"},
        BadCase{R"({"name": "a", "length": 1, "layers": [{"notes": [[0, "C4"]]}]})", "/layers/0/notes/0:"},
        BadCase{
            R"({"name": "m", "music": {"tempo": 120, "bars": 1, "instruments": {}, "tracks": [{"instrument": "x", "play": []}]}})",
            "/music/tracks/0/instrument:"},
        BadCase{
            R"({"name": "m", "music": {"tempo": 120, "bars": 1, "instruments": {"i": {}}, "tracks": [{"instrument": "i", "play": ["p"]}]}})",
            "/music/tracks/0/play/0:"},
        BadCase{R"({"name": "m", "music": {"tempo": 120, "bars": 1, "instruments": {"i": {}}, "patterns": {"p": "C4:x"},
                    "tracks": [{"instrument": "i", "play": ["p"]}]}})",
                "/music/tracks/0/play/0 (pattern \"p\"):"},
        BadCase{R"({"name": "m", "music": {"bars": 1, "instruments": {}, "tracks": []}})", "/music/tempo:"}));

TEST(SynthJsonTest, NoteNames) {
  struct Case {
    const char* name;
    float hz;
  };
  // Pitches follow equal temperament from A4 = 440 Hz. C#5 lies four semitones above, 440 *
  // 2^(4/12) = 554.37, and Bb3 eleven below, 440 * 2^(-11/12) = 233.08. Text that is not a note
  // name yields -1, including a missing octave or a surplus digit.
  for (Case c : {Case{"A4", 440.f}, Case{"A5", 880.f}, Case{"C4", 261.63f}, Case{"C#5", 554.37f}, Case{"Bb3", 233.08f},
                 Case{"H4", -1.f}, Case{"A", -1.f}, Case{"A44", -1.f}, Case{"", -1.f}})
    EXPECT_NEAR(SynthJson::PitchOfName(c.name), c.hz, 0.01f) << c.name;
}

TEST(SynthesizerTest, MusicPatternsPlaceNotesOnTheBeat) {
  json def = json::parse(R"({"name": "m", "music": {"tempo": 120, "bars": 1, "beatsPerBar": 4,
      "instruments": {"i": {"wave": "sine"}}, "patterns": {"p": "A4:1 -:2 C5+E5:1"},
      "tracks": [{"instrument": "i", "gate": 0.5, "play": ["p@12"]}]}})");
  SynthScore s = Synthesizer::Read(def, "");
  // At 120 beats a minute a beat lasts 0.5 s, so one bar of four beats takes 2 s.
  EXPECT_DOUBLE_EQ(s.length, 2.0);
  ASSERT_EQ(s.parts.size(), 1u);
  const auto& notes = s.parts[0].notes;
  // The rest produces no note and the chord produces two, so A4, C5 and E5 make three.
  ASSERT_EQ(notes.size(), 3u);
  // "@12" raises the pattern by twelve semitones, which doubles 440 Hz to 880 Hz.
  EXPECT_NEAR(notes[0].freq, 880.f, 0.01f) << "transposed an octave";
  // The chord comes after one beat of A4 and two of rest: 3 * 0.5 s = 1.5 s. Both of its notes
  // share that start.
  EXPECT_DOUBLE_EQ(notes[1].start, 1.5);
  EXPECT_DOUBLE_EQ(notes[2].start, 1.5);
  // The gate scales the sounding time and not the spacing: a beat of 0.5 s times 0.5 is 0.25 s.
  EXPECT_FLOAT_EQ(notes[0].length, 0.25f);
}

TEST(SynthesizerTest, RepeatsStepInTimePitchAndGain) {
  json def = json::parse(R"({"name": "r", "length": 1, "layers": [{"pitch": 100, "length": 0.05,
      "repeat": {"count": 3, "every": 0.2, "transpose": 12, "gain": 0.5}}]})");
  SynthScore s = Synthesizer::Read(def, "");
  const auto& n = s.parts[0].notes;
  // The count includes the original note. The last one is two steps on: 2 * 0.2 = 0.4 s, 24
  // semitones up from 100 to 400 Hz, and a gain of 0.5 * 0.5 = 0.25.
  ASSERT_EQ(n.size(), 3u);
  EXPECT_NEAR(n[2].start, 0.4, 1e-6);
  EXPECT_NEAR(n[2].freq, 400.f, 0.01f);
  EXPECT_FLOAT_EQ(n[2].gain, 0.25f);
}

TEST(SynthesizerTest, AOneShotEndsInSilenceAndAMusicTailWrapsToItsStart) {
  json shot =
      json::parse(R"({"name": "s", "length": 0.2, "layers": [{"wave": "square", "pitch": 220, "env": [0, 0, 1, 0]}]})");
  auto clip = Synthesizer::Render(shot, "");
  EXPECT_EQ(clip->samples().back(), 0) << "faded out, no click";

  // One long note at the very end of a one-bar piece rings into its first beat.
  json music = json::parse(
      R"({"name": "m", "music": {"tempo": 120, "bars": 1, "instruments": {"i": {"wave": "sine", "release": 0.5}},
      "patterns": {"p": "-:3.5 A4:0.5"}, "tracks": [{"instrument": "i", "gate": 1, "play": ["p"]}]}})");
  auto piece = Synthesizer::Render(music, "");
  // The note fills 1.75 s to 2 s of a 2 s piece, so its 0.5 s release can only be heard wrapped
  // round to the start. The probe is 0.1 s in. Two samples are added because a single one might
  // fall on a zero crossing of the sine.
  EXPECT_GT(std::abs(piece->Sample(AudioClip::kSampleRate / 10, 0)) +
                std::abs(piece->Sample(AudioClip::kSampleRate / 10 + 25, 0)),
            0.01f);
}

}  // namespace
