#include "game/audio/AudioMenuLink.h"

#include "game/menus/GameMenu.h"

namespace {
float FullVolume() { return 1.f; }
bool MenuSaysActive() {
  GameMenu* menu = GameMenu::instance();
  return !menu || menu->gameActive;
}
}  // namespace

std::function<float()> AudioMenuLink::currentSndVolume = FullVolume;
std::function<float()> AudioMenuLink::currentMusicVolume = FullVolume;
std::function<bool()> AudioMenuLink::gameActive = MenuSaysActive;

void AudioMenuLink::Reset() {
  currentSndVolume = FullVolume;
  currentMusicVolume = FullVolume;
  gameActive = MenuSaysActive;
}
