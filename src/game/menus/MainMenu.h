#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class Reflector;

/// Main-menu widgets: the sound and music switches with their pictures, and the hint shown to experienced players.
struct MainMenu final {
  /// Hint offered a few times once the ninth level is open; kept across scene loads at start-up.
  Ref<GameObject> TurnTooltip;
  /// The switch buttons' objects (their images show on or off).
  Ref<GameObject> ButSound;
  Ref<GameObject> ButMusic;
  /// Objects whose images hold the on and off pictures.
  Ref<GameObject> ButSoundEnabled;
  Ref<GameObject> ButSoundDisabled;
  Ref<GameObject> ButMusicEnabled;
  Ref<GameObject> ButMusicDisabled;

  void Reflect(Reflector& r);
};
