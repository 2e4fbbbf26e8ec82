#pragma once
#include <string>

#include "engine/core/Engine.h"

/// Scene loading for game code: by build index in place of the loaded scenes, or by name on top
/// of them; both take effect at the end of the frame.
class SceneManager final {
 public:
  static void LoadScene(int buildIndex) { Engine::Get().RequestLoad(buildIndex); }
  static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single) {
    Engine::Get().RequestLoad(name, mode);
  }
  static Scene* GetActiveScene() { return Engine::Get().activeScene(); }
  static int sceneCount() { return static_cast<int>(Engine::Get().loadedScenes().size()); }
  static int sceneCountInBuildSettings() { return Engine::Get().buildList().count(); }
  /// A loaded scene by name, or null.
  static Scene* GetSceneByName(const std::string& name);
};
