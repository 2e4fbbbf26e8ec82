/*
 * Checks how AudioCollection turns names into clips, keeps its loops, starts music late and obeys
 * the menu's switches, using a small level loaded by the fixture. What was asked for is read back
 * through Played(), which empties the audio log, so an expectation covers the time since the
 * previous call. Delays run on simulated frames of 1/60 s, which is why tests step Seconds() or
 * Frames() before looking at a source. The clip list is static and outlives a scene, while keys,
 * loops and triggers belong to one collection.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/audio/AudioCollection.h"
#include "game/audio/SoundSceneFixture.h"
#include "game/level/LevelObjects.h"
#include "game/menus/GameMenu.h"
#include "game/menus/MenuState.h"

namespace {
using Strings = std::vector<std::string>;

TEST(AudioCollectionKeyTest, KeyEndsAtTheFirstDelimiterInLowerCase) {
  struct Case {
    const char* name;
    const char* key;
  };
  // A dot, blank, comma, colon or tab ends the key, while brackets, hyphens and underscores stay
  // in it. A name that starts with a delimiter gives an empty key.
  for (Case c : {Case{"gate_open.v2", "gate_open"}, Case{"Door", "door"}, Case{"find v1", "find"}, Case{"a,b", "a"},
                 Case{"Fuse:loop", "fuse"}, Case{"Nails\tb", "nails"},
                 Case{"Squirrelling(slapstick)", "squirrelling(slapstick)"},
                 Case{"ptwiiing-Vanto-8805_hifi", "ptwiiing-vanto-8805_hifi"}, Case{".hidden", ""}})
    EXPECT_EQ(AudioCollection::ClipKey(c.name), c.key) << c.name;
}

class AudioCollectionTest : public SoundSceneFixture {
 protected:
  /// A menu in the level: the sound collection follows its play switch and its sound switches.
  static GameMenu* AddMenu() { return GameObject::Create("Menu")->AddComponent<GameMenu>(); }
};

TEST_F(AudioCollectionTest, TheFirstCollectionSeedsTheSharedListOnce) {
  AudioCollection& c = LoadLevel();
  EXPECT_EQ(AudioCollection::AllSndStatic, (Strings{"Click1", "find.v1"})) << "empty names are skipped";
  // The value is the clip's index in AllSndStatic: "find.v1" is cut to "find" and sits at index 1.
  EXPECT_EQ(c.SndShortCutDict, (std::map<std::string, int>{{"click1", 0}, {"find", 1}}));
  ASSERT_TRUE(c.SndSource);
  EXPECT_EQ(c.SndSource->gameObject().name(), "Audio source");
  EXPECT_TRUE(c.SndSourceLoop->loop);
  EXPECT_TRUE(c.SndSourceLoopMusic->loop);

  AudioCollection& again = LoadLevel();
  EXPECT_NE(&again, &c);
  EXPECT_EQ(AudioCollection::AllSndStatic.size(), 2u) << "a later collection only rebuilds its keys";
  EXPECT_EQ(again.SndShortCutDict.size(), 2u);
}

TEST_F(AudioCollectionTest, KeysAreCaseInsensitiveAndTheFirstClipOfAKeyWins) {
  AudioCollection& c = LoadLevel();
  LoadEffects();  // brings find.v2 after the level's find.v1
  c.play("find", false);
  c.play("FIND", false);
  c.play("door", false);
  // An unknown key is ignored and leaves no entry in the log.
  c.play("nothing", false);
  EXPECT_EQ(Played(), (Strings{"find.v1", "find.v1", "Door"}));
}

TEST_F(AudioCollectionTest, LoopSourcesAreKeptUnderTheCallersKey) {
  AudioCollection& c = LoadLevel();
  LoadEffects();
  c.play("Door", true);
  c.play("plane", true);
  // The clip is looked up in lower case, but the loop source is stored under the exact text passed
  // to play(), so stop() needs the same spelling.
  ASSERT_EQ(c.SndLoopDict.count("Door"), 1u);
  AudioSource* door = c.SndLoopDict["Door"].get();
  EXPECT_TRUE(door->isPlaying());
  EXPECT_NE(door, c.SndLoopDict["plane"].get()) << "one source per key";
  c.stop("door");
  EXPECT_TRUE(door->isPlaying()) << "stop takes the key as it was played";
  c.stop("Door");
  EXPECT_FALSE(door->isPlaying());
  EXPECT_TRUE(c.SndLoopDict["plane"]->isPlaying());
  EXPECT_EQ(Played(), (Strings{"Door (loop)", "plane.loop (loop)"}));
}

TEST_F(AudioCollectionTest, OneTriggeredPlaySoundsOncePerTriggerAndScene) {
  AudioCollection& c = LoadLevel();
  // The second argument names the trigger. A trigger that has sounded stays silent until
  // ClearTriggeredPlay() frees it, and other triggers are not affected.
  c.OneTriggeredPlay("find", "ScoreSnd");
  c.OneTriggeredPlay("find", "ScoreSnd");
  c.OneTriggeredPlay("Click1", "bellSnd");
  EXPECT_EQ(Played(), (Strings{"find.v1", "Click1"}));
  c.ClearTriggeredPlay("ScoreSnd");
  c.OneTriggeredPlay("find", "ScoreSnd");
  EXPECT_EQ(Played(), (Strings{"find.v1"}));

  AudioCollection& next = LoadLevel();
  // "bellSnd" went off in the previous scene and was not cleared there, so hearing it now shows
  // that triggers do not carry over.
  next.OneTriggeredPlay("find", "bellSnd");
  EXPECT_EQ(Played(), (Strings{"find.v1"})) << "a new scene starts with no triggers";
}

TEST_F(AudioCollectionTest, MusicAskedForWhileTheSoundSceneLoadsStartsOnceMerged) {
  AudioCollection& c = LoadLevel();
  // This just starts the load; the clips are merged during later frames, so playBGM() below has to
  // wait for its clip.
  MultipleSndObjLoader::LoadSndCollection();
  EXPECT_FALSE(MultipleSndObjLoader::AllPollsHaveBeenLoaded());
  c.playBGM("Hopscotch");
  EXPECT_TRUE(Played().empty()) << "not merged yet";
  Seconds(0.2f);
  EXPECT_TRUE(MultipleSndObjLoader::AllLoopsLoaded);
  EXPECT_EQ(Played(), (Strings{"Hopscotch (loop)"}));
  EXPECT_TRUE(c.SndSourceLoopMusic->isPlaying());
}

struct LateMusic {
  float mergedAfter;  // seconds after playBGM
  bool plays;
};
class PlayBgmTriesTest : public SoundSceneFixture, public ::testing::WithParamInterface<LateMusic> {};

TEST_P(PlayBgmTriesTest, TriesForTwoSecondsWhenNothingLoads) {
  AudioCollection& c = LoadLevel();
  c.playBGM("Hopscotch");
  Seconds(GetParam().mergedAfter);
  // Adds the clip by hand in place of a sound scene. At 1.5 s playBGM() is still trying and finds
  // it; at 2.5 s it has given up.
  AudioCollection::MergeSoundLoopStatic("Hopscotch");
  // Leaves time for one more try after the merge.
  Seconds(0.3f);
  EXPECT_EQ(c.SndSourceLoopMusic->isPlaying(), GetParam().plays);
}
INSTANTIATE_TEST_SUITE_P(Tries, PlayBgmTriesTest, ::testing::Values(LateMusic{1.5f, true}, LateMusic{2.5f, false}));

TEST_F(AudioCollectionTest, PauseAllLoopHoldsLoopsAndMusicUntilTheGameIsActive) {
  AudioCollection& c = LoadLevel();
  LoadEffects();
  c.play("plane", true);
  c.play("Door", true);
  // Stopped before the pause, so resuming must not bring it back; the last expectation checks
  // this.
  c.stop("Door");
  c.playBGM("Hopscotch");
  GameMenu* menu = AddMenu();
  menu->gameActive = false;
  c.pauseAllLoop();
  // The pause takes effect after half a second: at 0.4 s the loop still runs, at 0.6 s it is held.
  Seconds(0.4f);
  AudioSource* plane = c.SndLoopDict["plane"].get();
  EXPECT_TRUE(plane->isPlaying()) << "half a second's grace";
  Seconds(0.2f);
  EXPECT_FALSE(plane->isPlaying());
  EXPECT_FALSE(c.SndSourceLoopMusic->isPlaying());
  float held = c.SndSourceLoopMusic->time();
  Seconds(1.f);
  EXPECT_FALSE(plane->isPlaying());
  menu->gameActive = true;
  Frames(2);
  EXPECT_TRUE(plane->isPlaying());
  EXPECT_TRUE(c.SndSourceLoopMusic->isPlaying());
  EXPECT_NEAR(c.SndSourceLoopMusic->time(), held, 0.05f) << "the music goes on where it was";
  EXPECT_FALSE(c.SndLoopDict["Door"]->isPlaying()) << "a loop that was stopped stays stopped";
}

TEST_F(AudioCollectionTest, SwitchingSoundOffSilencesNewEffectsButNotAPlayingLoop) {
  AudioCollection& c = LoadLevel();
  LoadEffects();
  c.play("plane", true);
  c.playBGM("Hopscotch");
  // Empties the log of the two sounds started above, so the check for silence below covers just
  // the requests made with the switches off.
  Played();
  GameMenu* menu = AddMenu();  // the main menu's sound and music switches, both off
  menu->currentSndVolume = 0.f;
  menu->currentMusicVolume = 0.f;
  c.play("find", false);
  c.play("Door", true);
  c.playBGM("Hopscotch");
  c.SimpleBtnClick();
  Frames(3);
  EXPECT_TRUE(Played().empty());
  EXPECT_TRUE(c.SndLoopDict["plane"]->isPlaying());
  EXPECT_TRUE(c.SndSourceLoopMusic->isPlaying());
}

TEST_F(AudioCollectionTest, VolumesReachTheirSourcesAndLaterLoopCopies) {
  AudioCollection& c = LoadLevel();
  c.SetSndVolume(0.3f);
  c.SetMusicVolume(0.6f);
  EXPECT_FLOAT_EQ(c.SndSource->volume, 0.3f);
  EXPECT_FLOAT_EQ(c.SndSourceLoop->volume, 0.3f);
  EXPECT_FLOAT_EQ(c.SndSourceLoopMusic->volume, 0.6f);
  // This loop source is made after the volume was set, so it has to pick up 0.3 at creation.
  c.play("Click1", true);
  EXPECT_FLOAT_EQ(c.SndLoopDict["Click1"]->volume, 0.3f);
}

TEST_F(AudioCollectionTest, TheGameFindsTheScenesCollectionWithoutALevelDriver) {
  AudioCollection& c = LoadLevel();
  LoadEffects();
  EXPECT_EQ(LevelObjects::Sounds(), &c);
  c.play("Door", false);
  c.OneTriggeredPlay("find", "ScoreSnd");
  c.OneTriggeredPlay("find", "ScoreSnd");
  EXPECT_EQ(Played(), (Strings{"Door", "find.v1"}));
  EXPECT_FALSE(MenuState::PlayHeld()) << "without a menu nothing holds the sound";
}

TEST_F(AudioCollectionTest, WithoutAnAudioSourceNothingPlaysAndNothingBreaks) {
  engine->CreateScene("bare");
  // The scene has no "Audio source" object, so SndSource stays empty and the calls below have to
  // cope without it.
  auto* c = GameObject::Create("Sound")->AddComponent<AudioCollection>();
  c->AllSnd = {"Click1"};
  c->SetSndVolume(0.5f);
  Frames(2);
  c->play("Click1", false);
  c->play("Click1", true);
  c->playBGM("Click1");
  c->pauseAllLoop();
  // 40 frames are about 0.67 s, long enough for the delayed part of pauseAllLoop() to run as well.
  Frames(40);
  EXPECT_FALSE(c->SndSource);
  EXPECT_TRUE(Played().empty());
}

}  // namespace
