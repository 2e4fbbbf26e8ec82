#include "game/level/LevelObjects.h"

#include "engine/core/Object.h"
#include "game/audio/AudioCollection.h"
#include "game/ball/MainPlayer.h"
#include "game/ball/Touchable.h"
#include "game/hazards/PlayerManipulatedSnails.h"
#include "game/level/GameConditions.h"
#include "game/level/GameManager.h"
#include "game/level/PlayerStats.h"
#include "game/menus/GameMenu.h"

namespace {
/// The driver's member; the scene's first T only in a scene without a driver. A driver whose
/// member is empty means the level has none: the step that needs it is skipped.
template <class T>
T* ThroughDriver(Ref<T> GameManager::*member) {
  if (GameManager* driver = LevelObjects::Driver()) return (driver->*member).get();
  return Object::FindObjectOfType<T>();
}
}  // namespace

GameManager* LevelObjects::Driver() {
  if (GameManager* driver = GameManager::_Instance.get()) return driver;
  return Object::FindObjectOfType<GameManager>();
}

GameConditions* LevelObjects::Rules() { return ThroughDriver(&GameManager::LevelConditions); }

GameMenu* LevelObjects::Menu() { return ThroughDriver(&GameManager::menuGroup); }

PlayerStats* LevelObjects::Stats() {
  if (PlayerStats* stats = PlayerStats::_instance.get()) return stats;
  return ThroughDriver(&GameManager::Stats);
}

Touchable* LevelObjects::Reader() { return ThroughDriver(&GameManager::touch); }

AudioCollection* LevelObjects::Sounds() {
  GameManager* driver = GameManager::_Instance.get();
  if (AudioCollection* sounds = driver ? driver->_AudioCollection.get() : nullptr) return sounds;
  // Every awoken collection registers itself; the scene need not be searched.
  return AudioCollection::Instance();
}

MainPlayer* LevelObjects::Catapult() {
  if (MainPlayer* catapult = MainPlayer::_instance.get()) return catapult;
  return Object::FindObjectOfType<MainPlayer>();
}

PlayerManipulatedSnails* LevelObjects::Snails() { return ThroughDriver(&GameManager::ManipulatedSnails); }
