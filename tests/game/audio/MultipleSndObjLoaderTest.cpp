/*
 * Checks that MultipleSndObjLoader loads the sound scenes on top of a level and merges their clips
 * into AudioCollection's static list. Loading is requested first and finishes during later frames,
 * so the tests step the engine before reading the flags or the list. The last test runs on a plain
 * engine without those scenes, to see that a failed load ends the wait.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/audio/MultipleSndObjLoader.h"
#include "game/audio/SoundSceneFixture.h"
#include "support/EngineFixture.h"

namespace {
using Strings = std::vector<std::string>;

class MultipleSndObjLoaderTest : public SoundSceneFixture {};

bool Logged(const std::vector<std::string>& lines, const std::string& text) {
  return std::any_of(lines.begin(), lines.end(), [&](auto& l) { return l.find(text) != std::string::npos; });
}

TEST_F(MultipleSndObjLoaderTest, EffectsSceneMergesEveryClipOnceAndStaysForTheRun) {
  LoadLevel();
  Log::TakeRecent();
  LoadEffects();
  EXPECT_TRUE(Logged(Log::TakeRecent(), "Loading pool for:level"));
  // The level's two clips come first and the effects scene's five are appended in order. A
  // repeated "Click1" is kept, since merging does not drop duplicates.
  EXPECT_EQ(AudioCollection::AllSndStatic,
            (Strings{"Click1", "find.v1", "Click1", "find.v2", "Door", "plane.loop", "Hopscotch"}));
  EXPECT_NE(GameObject::Find("SoundPool"), nullptr);
  EXPECT_TRUE(GameObject::Find("SoundPool")->scene()->persistent);

  MultipleSndObjLoader::LoadSndCollection();  // once per run
  // The second request is ignored: no scene is queued.
  EXPECT_FALSE(engine->loadPending());
  AudioCollection& next = LoadLevel();
  next.play("Door", false);
  EXPECT_EQ(Played(), (Strings{"Door"})) << "merged clips serve later scenes";
}

TEST_F(MultipleSndObjLoaderTest, MusicSceneMergesOnlyItsFirstClip) {
  AudioCollection& c = LoadLevel();
  MultipleSndObjLoader::LoadMusicSndCollection(SndPoolType::BGM1);
  c.playBGM("Squirrelling(slapstick)");
  Seconds(0.2f);
  EXPECT_TRUE(MultipleSndObjLoader::bgmLoaded);
  // The music scene sets bgmLoaded; this flag belongs to the effects scene, which was not asked
  // for.
  EXPECT_FALSE(MultipleSndObjLoader::AllLoopsLoaded);
  EXPECT_EQ(AudioCollection::AllSndStatic, (Strings{"Click1", "find.v1", "Squirrelling(slapstick)"}));
  EXPECT_EQ(Played(), (Strings{"Squirrelling(slapstick) (loop)"}));
}

// A sound scene that cannot be loaded must not leave the run waiting for it for ever.
class MissingSoundSceneTest : public EngineFixture {};

TEST_F(MissingSoundSceneTest, NoLongerCountsAsLoadingOnceTheLoadHasFailed) {
  MultipleSndObjLoader::LoadSndCollection();
  EXPECT_FALSE(MultipleSndObjLoader::AllPollsHaveBeenLoaded());
  // The failure shows up while frames run, not in the call itself.
  Frames(2);
  EXPECT_TRUE(MultipleSndObjLoader::AllPollsHaveBeenLoaded());
  EXPECT_FALSE(MultipleSndObjLoader::AllLoopsLoaded);
  EXPECT_TRUE(Logged(Log::TakeRecent(), "sound scene \"AllSndCollection\" brought no sounds"));
}

}  // namespace
