/*
 * Answers each question from the menu that LevelObjects gives at that moment, storing nothing, and
 * falls back to a fixed value without one.
 */
#include "game/menus/MenuState.h"

#include "game/level/LevelObjects.h"
#include "game/menus/GameMenu.h"

bool MenuState::GameActive() {
  const GameMenu* menu = LevelObjects::Menu();
  return menu && menu->gameActive;
}

bool MenuState::PlayHeld() {
  const GameMenu* menu = LevelObjects::Menu();
  // This is not simply the opposite of GameActive: without a menu both are false.
  return menu && !menu->gameActive;
}

bool MenuState::TooltipsAllowed() {
  const GameMenu* menu = LevelObjects::Menu();
  return menu && menu->allow_toltips;
}

float MenuState::LevelStartPreparingTime() {
  const GameMenu* menu = LevelObjects::Menu();
  return menu ? menu->levelStartPreparingTime : 0.f;
}

float MenuState::SoundSwitch() {
  const GameMenu* menu = LevelObjects::Menu();
  // Without a menu the switch reads as on, and so does MusicSwitch.
  return menu ? menu->currentSndVolume : 1.f;
}

float MenuState::MusicSwitch() {
  const GameMenu* menu = LevelObjects::Menu();
  return menu ? menu->currentMusicVolume : 1.f;
}
