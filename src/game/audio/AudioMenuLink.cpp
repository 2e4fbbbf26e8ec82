/*
 * Answers the sound side's questions from the GameMenu that is current at each call, so a menu
 * that appears or goes later needs no new link. The three functions can be replaced, and Reset
 * restores the defaults.
 */
#include "game/audio/AudioMenuLink.h"

#include "game/menus/GameMenu.h"

namespace {
// The main menu's switches: 0 is off; without a menu the sound is on.
float MenuSoundSwitch() {
  GameMenu* menu = GameMenu::instance();
  return menu ? menu->currentSndVolume : 1.f;
}
float MenuMusicSwitch() {
  GameMenu* menu = GameMenu::instance();
  return menu ? menu->currentMusicVolume : 1.f;
}
bool MenuSaysActive() {
  GameMenu* menu = GameMenu::instance();
  return !menu || menu->gameActive;
}
}  // namespace

std::function<float()> AudioMenuLink::currentSndVolume = MenuSoundSwitch;
std::function<float()> AudioMenuLink::currentMusicVolume = MenuMusicSwitch;
std::function<bool()> AudioMenuLink::gameActive = MenuSaysActive;

void AudioMenuLink::Reset() {
  currentSndVolume = MenuSoundSwitch;
  currentMusicVolume = MenuMusicSwitch;
  gameActive = MenuSaysActive;
}
