/*
 * Finds a loaded scene by name; the first match wins.
 */
#include "engine/core/SceneManager.h"

Scene* SceneManager::GetSceneByName(const std::string& name) {
  for (Scene* s : Engine::Get().loadedScenes())
    if (s->name == name) return s;
  return nullptr;
}
