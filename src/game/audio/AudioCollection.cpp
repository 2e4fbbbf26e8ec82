/*
 * Finds clips by short key and plays them as one-shot effects, loops or music. The clip list is
 * static and outlives a scene, while the keys, sources and used triggers belong to each
 * collection; Awake rebuilds the keys from the list and makes the looping sources from the effect
 * source. Playing goes from key to position to clip name, and a key that leads nowhere is silent.
 * Work that has to wait, such as music whose clip is not there yet, runs in routines.
 */
#include "game/audio/AudioCollection.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Reflector.h"
#include "engine/core/RunStatics.h"
#include "engine/core/TypeRegistry.h"
#include "game/audio/MultipleSndObjLoader.h"
#include "game/menus/MenuState.h"
#include "game/progress/PlayerPrefsHook.h"

HOLESHOT_COMPONENT(AudioCollection);
HOLESHOT_RUN_STATICS(AudioCollection);

namespace {
std::string Lower(std::string_view text) {
  std::string out(text);
  // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes,
  // hence the cast.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Without a current clip library no clip exists, so play stays silent.
bool ClipExists(const std::string& name) {
  AudioClips* clips = AudioClips::Current();
  return clips && clips->Find(name);
}
}  // namespace

void AudioCollection::ShortCut::Reflect(Reflector& r) {
  r.Field("key", key);
  r.Field("index", index);
}

void AudioCollection::LoopSource::Reflect(Reflector& r) {
  r.Field("key", key);
  r.Field("source", source);
}

AudioCollection* AudioCollection::Instance() { return instance_.get(); }

// "Click1 soft.wav" gives "click1" with the default delimiters; a name without a delimiter is used
// whole.
std::string AudioCollection::ClipKey(std::string_view clipName) {
  return Lower(clipName.substr(0, clipName.find_first_of(delimiterChars)));
}

// The order matters: the effect source is found first because the loop copies are made from it,
// and the volumes come last so that they reach the copies too.
void AudioCollection::Awake() {
  instance_ = this;
  GameObject* holder = AudioSrc ? AudioSrc.get() : GameObject::Find("Audio source");
  SndSource = holder ? holder->GetComponent<AudioSource>() : nullptr;
  // Only the first collection to find the list empty fills it; later ones use the shared list and
  // leave their own AllSnd aside.
  if (AllSndStatic.empty())
    for (auto& clip : AllSnd)
      if (!clip.empty()) AllSndStatic.push_back(clip);
  // Positions follow the list order, so of "Click1 a" at 0 and "click1.b" at 3, the key "click1"
  // stays with 0.
  for (std::size_t i = 0; i < AllSndStatic.size(); ++i) AddClipShortCut(AllSndStatic[i], static_cast<int>(i));
  SndSourceLoop = MakeLoopCopy();
  SndSourceLoopMusic = MakeLoopCopy();
  // The player's volumes until the scene's menu applies them again with its sliders.
  SetSndVolume(PlayerPrefsHook::GetFloat("SoundVolume", 1.f));
  SetMusicVolume(PlayerPrefsHook::GetFloat("MusicVolume", 0.5f));
}

void AudioCollection::OnDestroy() {
  // A newer collection may already have taken the place of this one; its entry must survive.
  if (instance_.get() == this) instance_ = nullptr;
}

void AudioCollection::AddClipShortCut(const std::string& clip, int index) {
  SndShortCutDict.try_emplace(ClipKey(clip), index);
}

// Adds a second, looping source to the effect source's object, with the same clip, volume and
// mute. The object takes ownership, so callers must not delete the result. Null when there is no
// effect source.
AudioSource* AudioCollection::MakeLoopCopy() {
  AudioSource* original = SndSource.get();
  if (!original) return nullptr;
  auto copy = std::make_unique<AudioSource>();
  copy->clip = original->clip;
  copy->volume = original->volume;
  copy->mute = original->mute;
  copy->loop = true;
  // A copy only ever plays when asked to, never on its own creation.
  copy->playOnAwake = false;
  return static_cast<AudioSource*>(original->gameObject().AddComponent(std::move(copy)));
}

// Lowers the case but does not cut at delimiters, so with the default ones "click1 soft" finds
// nothing where "Click1" does.
std::string AudioCollection::ClipOf(const std::string& key) const {
  auto it = SndShortCutDict.find(Lower(key));
  // The position is checked because ResetForNewRun can empty the list while a collection still
  // holds its keys.
  if (it == SndShortCutDict.end() || it->second < 0 || it->second >= static_cast<int>(AllSndStatic.size())) return {};
  const std::string& clip = AllSndStatic[static_cast<std::size_t>(it->second)];
  return ClipExists(clip) ? clip : std::string();
}

std::string AudioCollection::FindAudioMusicClipByName(const std::string& name) const { return ClipOf(name); }

// A switch near 0 blocks new sounds only; loops already running go on. One-shots share SndSource,
// while each loop key has its own source.
void AudioCollection::play(const std::string& snd, bool loopPlay) {
  if (Mathf::Approximately(MenuState::SoundSwitch(), 0.f)) return;
  std::string clip = ClipOf(snd);
  if (clip.empty()) return;
  if (!loopPlay) {
    if (SndSource) SndSource->PlayOneShot(clip);
    return;
  }
  AudioSource* source = LoopSourceOf(snd);
  if (!source) return;
  source->Stop();
  source->clip = clip;
  source->Play();
}

// Reuses the source of this exact spelling, or makes one when there is none or it has gone.
// "Engine" and "engine" find the same clip but get separate sources, so stop needs the spelling
// given to play.
AudioSource* AudioCollection::LoopSourceOf(const std::string& snd) {
  auto it = SndLoopDict.find(snd);
  if (it != SndLoopDict.end() && it->second) return it->second.get();
  AudioSource* source = MakeLoopCopy();
  if (source) SndLoopDict[snd] = source;
  return source;
}

void AudioCollection::stop(const std::string& snd) {
  auto it = SndLoopDict.find(snd);
  if (it != SndLoopDict.end() && it->second) it->second->Stop();
}

void AudioCollection::OneTriggeredPlay(const std::string& snd, const std::string& triggerShortcut) {
  if (std::find(TriggeredSounds.begin(), TriggeredSounds.end(), triggerShortcut) != TriggeredSounds.end()) return;
  // Noted before playing, so the trigger counts as used even when the sound is switched off or the
  // clip is missing.
  TriggeredSounds.push_back(triggerShortcut);
  play(snd, false);
}

void AudioCollection::ClearTriggeredPlay(const std::string& triggerShortcut) {
  std::erase(TriggeredSounds, triggerShortcut);
}

void AudioCollection::playBGM(const std::string& music) {
  if (Mathf::Approximately(MenuState::MusicSwitch(), 0.f)) return;
  // The music switch is read once, here; the routine does not look at it again while it waits for
  // the clip.
  StartRoutine(PlayBGMRoutine(music));
}

Routine AudioCollection::PlayBGMRoutine(std::string music) {
  // Twenty tries have nineteen waits between them, about 1.9 s. Tries made during loading count
  // too: if loading ends at try 35, that try is the last unless it finds the clip.
  for (int tries = 1;; ++tries) {
    std::string clip = FindAudioMusicClipByName(music);
    if (!clip.empty()) {
      if (SndSourceLoopMusic) {
        SndSourceLoopMusic->clip = clip;
        SndSourceLoopMusic->Play();
      }
      co_return;
    }
    // While a sound scene is still loading the music may yet come; only then do the tries run out.
    if (tries >= kBgmTries && MultipleSndObjLoader::AllPollsHaveBeenLoaded()) co_return;
    co_await RealSeconds(0.1f);
  }
}

void AudioCollection::ResumeBGM() {
  if (SndSourceLoopMusic) SndSourceLoopMusic->Play();
}

void AudioCollection::pauseAllLoop() { StartRoutine(PauseAllLoopRoutine()); }

Routine AudioCollection::PauseAllLoopRoutine() {
  co_await RealSeconds(0.5f);
  if (SndSourceLoopMusic) SndSourceLoopMusic->Pause();
  // Remembers only the loops that were playing, so that silent ones are not started afterwards.
  // Keys are kept and looked up again because a source may be gone after the wait.
  std::vector<std::string> paused;
  for (auto& [key, source] : SndLoopDict)
    if (source && source->isPlaying()) {
      source->Pause();
      paused.push_back(key);
    }
  while (MenuState::PlayHeld()) co_await NextFrame();
  for (auto& key : paused)
    if (auto it = SndLoopDict.find(key); it != SndLoopDict.end() && it->second) it->second->Play();
  if (SndSourceLoopMusic) SndSourceLoopMusic->Play();
}

void AudioCollection::SimpleBtnClick() { play("Click1", false); }

// Without a source the volume is tried once more on the next frame; ApplyVolume drops it if there
// is still none.
void AudioCollection::SetSndVolume(float volume) {
  if (!SndSource)
    StartRoutine(SetVolumeLater(volume, false));
  else
    ApplyVolume(volume, false);
}

void AudioCollection::SetMusicVolume(float volume) {
  if (!SndSourceLoopMusic)
    StartRoutine(SetVolumeLater(volume, true));
  else
    ApplyVolume(volume, true);
}

Routine AudioCollection::SetVolumeLater(float volume, bool music) {
  co_await NextFrame();
  ApplyVolume(volume, music);
}

void AudioCollection::ApplyVolume(float volume, bool music) {
  if (music) {
    if (SndSourceLoopMusic) SndSourceLoopMusic->volume = volume;
    return;
  }
  if (SndSource) SndSource->volume = volume;
  if (SndSourceLoop) SndSourceLoop->volume = volume;
}

// A missing clip gets a warning but is still added, as ClipOf checks again at each lookup. Without
// a collection only the list grows, and the next Awake gives the clip its key.
void AudioCollection::MergeSoundLoopStatic(const std::string& clip) {
  if (!ClipExists(clip) && AudioClips::Current()) Log::Warning("sound collection: no clip named \"" + clip + "\"");
  AllSndStatic.push_back(clip);
  // The new clip is last: with 12 clips before, it gets position 12. If its key is already taken,
  // the earlier clip keeps it.
  if (AudioCollection* collection = Instance())
    collection->AddClipShortCut(clip, static_cast<int>(AllSndStatic.size()) - 1);
}

void AudioCollection::ResetForNewRun() { AllSndStatic.clear(); }

void AudioCollection::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("AllSnd", AllSnd, FieldNames::SoundClip);
  r.Field("AudioSrc", AudioSrc);
  r.State("SndSource", SndSource);
  r.State("SndSourceLoop", SndSourceLoop);
  r.State("SndSourceLoopMusic", SndSourceLoopMusic);
  r.State("TriggeredSounds", TriggeredSounds);
  // The maps are shown as lists of records built afresh at each read. Writing throws, since the
  // entries are made by AddClipShortCut and LoopSourceOf.
  r.Property<std::vector<ShortCut>>(
      "SndShortCutDict",
      [this] {
        std::vector<ShortCut> list;
        for (auto& [key, index] : SndShortCutDict) list.push_back({key, index});
        return list;
      },
      [](const std::vector<ShortCut>&) { throw std::invalid_argument("SndShortCutDict is read-only"); });
  r.Property<std::vector<LoopSource>>(
      "SndLoopDict",
      [this] {
        std::vector<LoopSource> list;
        for (auto& [key, source] : SndLoopDict) list.push_back({key, source});
        return list;
      },
      [](const std::vector<LoopSource>&) { throw std::invalid_argument("SndLoopDict is read-only"); });
}

void AudioCollection::Describe(ClassBuilder& t) {
  t.Summary("Plays effects and music by short keys from the run's shared clip list.");
  t.Static("AllSndStatic", &AllSndStatic);
  t.Static("delimiterChars", &delimiterChars);
  t.StaticProperty<Ref<AudioCollection>>(
      "Instance", [] { return instance_; },
      [](Ref<AudioCollection>) { throw std::invalid_argument("Instance is read-only"); });
  t.Method("play", &AudioCollection::play);
  t.Method("stop", &AudioCollection::stop);
  t.Method("OneTriggeredPlay", &AudioCollection::OneTriggeredPlay);
  t.Method("ClearTriggeredPlay", &AudioCollection::ClearTriggeredPlay);
  t.Method("playBGM", &AudioCollection::playBGM);
  t.Method("ResumeBGM", &AudioCollection::ResumeBGM);
  t.Method("pauseAllLoop", &AudioCollection::pauseAllLoop);
  t.Method("SimpleBtnClick", &AudioCollection::SimpleBtnClick);
  t.Method("SetSndVolume", &AudioCollection::SetSndVolume);
  t.Method("SetMusicVolume", &AudioCollection::SetMusicVolume);
  t.Method("FindAudioMusicClipByName", &AudioCollection::FindAudioMusicClipByName);
  t.Method("AddClipShortCut", &AudioCollection::AddClipShortCut);
  t.StaticMethod("MergeSoundLoopStatic", &MergeSoundLoopStatic);
  t.StaticMethod("ClipKey", &ClipKey);
  t.StaticMethod("ResetForNewRun", &ResetForNewRun);
}
