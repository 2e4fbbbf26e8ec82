#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/audio/SndPoolType.h"

class ClassBuilder;

/// Lives in the sound scenes ("AllSndCollection" with the effects, "MainBGM" with the menu music)
/// and merges their clips into the run's shared clip list when the scene is loaded.
class MultipleSndObjLoader final : public Component {
 public:
  /// Full clip names of this scene.
  std::vector<std::string> AllSnd;
  /// This is the music scene: only its first clip is merged.
  bool mainBgm = false;

  /// The effects scene has been merged in this run.
  static inline bool AllLoopsLoaded = false;
  /// The music scene has been merged in this run.
  static inline bool bgmLoaded = false;
  /// A sound scene is being loaded.
  static inline bool NowLoadingPools = false;

  static bool AllPollsHaveBeenLoaded();
  /// At each level intro: loads "AllSndCollection" on top of the current scene, once per run.
  static void LoadSndCollection();
  /// At the main menu: loads "MainBGM" on top of the current scene, once per run.
  static void LoadMusicSndCollection(SndPoolType poolType);
  /// A requested sound scene that has come and gone without a loader (missing or broken) no
  /// longer counts as loading; called by the readers of NowLoadingPools.
  static void SettleLoading();
  /// Forgets what this run merged.
  static void ResetForNewRun();

  void Awake() override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 private:
  static void RequestScene(const std::string& name);
  static inline int requestFrame_ = -1;
  static inline std::string requestedScene_;
};
