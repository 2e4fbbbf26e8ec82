#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class Reflector;
class Toggle;

/// Options widgets: volume sliders, the tooltip toggle and the continue-after-time-out toggle.
struct Options final {
  /// Objects carrying the sound and music volume sliders.
  Ref<GameObject> ScrollSound;
  Ref<GameObject> ScrollMusic;
  /// Object carrying the tooltip toggle.
  Ref<GameObject> ToggleTooltips;
  Ref<Toggle> ToggleAllowTimeAds;
  /// Full screen on or off.
  Ref<Toggle> ToggleFullScreen;
  /// The question before the progress is wiped; hidden until asked.
  Ref<GameObject> ResetConfirm;

  void Reflect(Reflector& r);
};
