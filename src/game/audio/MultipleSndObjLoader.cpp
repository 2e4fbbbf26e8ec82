/*
 * Loads sound scenes on top of the running one and merges their clip names into the shared list. A
 * static request raises NowLoadingPools and notes the frame; the component inside the loaded scene
 * then merges in Awake, marks its kind as merged and lowers the flag. Callers poll
 * AllPollsHaveBeenLoaded, which first settles a request that no loader answered.
 */
#include "game/audio/MultipleSndObjLoader.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/core/RunStatics.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "game/audio/AudioCollection.h"

HOLESHOT_COMPONENT(MultipleSndObjLoader);
HOLESHOT_RUN_STATICS(MultipleSndObjLoader);
HOLESHOT_ENUM(SndPoolType, {{"None", 0}, {"BGM1", 1}});

bool MultipleSndObjLoader::AllPollsHaveBeenLoaded() {
  SettleLoading();
  return !NowLoadingPools;
}

void MultipleSndObjLoader::LoadSndCollection() {
  if (AllLoopsLoaded) return;
  RequestScene("AllSndCollection");
}

void MultipleSndObjLoader::LoadMusicSndCollection(SndPoolType poolType) {
  (void)poolType;
  if (bgmLoaded) return;
  RequestScene("MainBGM");
}

void MultipleSndObjLoader::RequestScene(const std::string& name) {
  NowLoadingPools = true;
  requestFrame_ = Time::frameCount;
  requestedScene_ = name;
  SceneManager::LoadScene(name, LoadSceneMode::Additive);
}

void MultipleSndObjLoader::SettleLoading() {
  Engine* engine = Engine::Current();
  // A request made in frame 10 can be given up from frame 11 on, and only when the engine has no
  // load pending, so a slow load is not mistaken for a failed one.
  if (!NowLoadingPools || !engine || engine->loadPending() || Time::frameCount <= requestFrame_) return;
  // Loads finish at the end of the frame that asked; a loader would have cleared the flag by now.
  NowLoadingPools = false;
  Log::Warning("sound scene \"" + requestedScene_ + "\" brought no sounds");
}

void MultipleSndObjLoader::ResetForNewRun() {
  AllLoopsLoaded = bgmLoaded = NowLoadingPools = false;
  requestFrame_ = -1;
  requestedScene_.clear();
}

void MultipleSndObjLoader::Awake() {
  Scene* active = SceneManager::GetActiveScene();
  Log::Info("Loading pool for:" + (active ? active->name : std::string()));
  // The flags make a second copy of the same scene merge nothing, and its object is not kept
  // across scene loads.
  if (!AllLoopsLoaded && !mainBgm) {
    for (auto& clip : AllSnd)
      if (!clip.empty()) AudioCollection::MergeSoundLoopStatic(clip);
    AllLoopsLoaded = true;
    DontDestroyOnLoad(&gameObject());
  }
  if (!bgmLoaded && mainBgm) {
    if (!AllSnd.empty() && !AllSnd.front().empty()) AudioCollection::MergeSoundLoopStatic(AllSnd.front());
    // Set even when the clip list is empty, so the scene is not requested again in this run.
    bgmLoaded = true;
    DontDestroyOnLoad(&gameObject());
  }
  // Lowered on every path, so a scene that had nothing left to merge still ends the wait.
  NowLoadingPools = false;
}

void MultipleSndObjLoader::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("AllSnd", AllSnd, FieldNames::SoundClip);
  r.Field("mainBgm", mainBgm);
}

void MultipleSndObjLoader::Describe(ClassBuilder& t) {
  t.Summary("Merges the clips of a sound scene into the run's shared clip list.");
  t.Static("AllLoopsLoaded", &AllLoopsLoaded);
  t.Static("bgmLoaded", &bgmLoaded);
  t.Static("NowLoadingPools", &NowLoadingPools);
  t.StaticProperty<bool>(
      "AllPollsHaveBeenLoaded", [] { return AllPollsHaveBeenLoaded(); },
      [](bool) { throw std::invalid_argument("AllPollsHaveBeenLoaded is read-only"); });
  t.StaticMethod("LoadSndCollection", &LoadSndCollection);
  t.StaticMethod("LoadMusicSndCollection", &LoadMusicSndCollection);
  t.StaticMethod("ResetForNewRun", &ResetForNewRun);
}
