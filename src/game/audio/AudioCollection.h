#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class AudioSource;
class ClassBuilder;
class GameObject;

/// All sound of the game goes through here: effects and music are asked for by a short key, and
/// the clip whose name begins with that key plays once, in a loop, or as music.
class AudioCollection final : public Component {
 public:
  /// A clip key and the position of its clip in AllSndStatic.
  struct ShortCut {
    std::string key;
    int index = 0;
    void Reflect(Reflector& r);
  };
  /// A loop source under the key it was played by.
  struct LoopSource {
    std::string key;
    Ref<AudioSource> source;
    void Reflect(Reflector& r);
  };

  /// Full clip names set by the designer.
  std::vector<std::string> AllSnd;
  /// The shared clip list of the run (full names); empty at launch.
  static inline std::vector<std::string> AllSndStatic;
  /// Object whose audio source plays the effects; empty: the object named "Audio source".
  Ref<GameObject> AudioSrc;
  Ref<AudioSource> SndSource;
  /// A looping copy of SndSource; only its volume is set.
  Ref<AudioSource> SndSourceLoop;
  /// A looping copy of SndSource that plays the music.
  Ref<AudioSource> SndSourceLoopMusic;
  /// Clip key (lower case) -> position in AllSndStatic; the first clip of a key keeps it.
  std::map<std::string, int> SndShortCutDict;
  /// Loop sources by the caller's key, case unchanged.
  std::map<std::string, Ref<AudioSource>> SndLoopDict;
  /// Triggers OneTriggeredPlay has used in this scene.
  std::vector<std::string> TriggeredSounds;
  /// Where a clip's key ends in its name.
  static inline std::string delimiterChars = std::string(" ,.:\t");
  /// Tries of playBGM, 0.1 s of real time apart, while no sound scene is loading.
  static constexpr int kBgmTries = 20;

  /// The collection of the current scene, or null.
  static AudioCollection* Instance();
  /// The key of a clip name: up to the first delimiter, lower case.
  static std::string ClipKey(std::string_view clipName);

  void play(const std::string& snd, bool loopPlay);
  void stop(const std::string& snd);
  void OneTriggeredPlay(const std::string& snd, const std::string& triggerShortcut);
  void ClearTriggeredPlay(const std::string& triggerShortcut);
  void playBGM(const std::string& music);
  void ResumeBGM();
  void pauseAllLoop();
  void SimpleBtnClick();
  void SetSndVolume(float volume);
  void SetMusicVolume(float volume);
  /// Keeps the clip for the whole run: appends it to AllSndStatic and gives it a key.
  static void MergeSoundLoopStatic(const std::string& clip);
  /// The full name of the clip of that key, or empty.
  std::string FindAudioMusicClipByName(const std::string& name) const;
  void AddClipShortCut(const std::string& clip, int index);
  /// Forgets the run's shared clip list.
  static void ResetForNewRun();

  void Awake() override;
  void OnDestroy() override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 private:
  AudioSource* MakeLoopCopy();
  AudioSource* LoopSourceOf(const std::string& snd);
  /// The clip of a key, when it exists.
  std::string ClipOf(const std::string& key) const;
  Routine PlayBGMRoutine(std::string music);
  Routine PauseAllLoopRoutine();
  Routine SetVolumeLater(float volume, bool music);
  void ApplyVolume(float volume, bool music);

  static inline Ref<AudioCollection> instance_;
};
