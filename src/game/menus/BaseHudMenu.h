#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/menus/HudContainerType.h"

class Reflector;
class Text;
class Image;
class Button;
class Slider;

/// The scene's own HUD widgets (any may be empty) and the HUD templates shared by every scene.
struct BaseHudMenu final {
  Ref<Text> TimeElapsedText;
  Ref<Image> PowerBarImage;
  Ref<GameObject> PowerBarArrow;
  Ref<GameObject> TimeArrow;
  Ref<Image> TimerImage;
  Ref<Image> CoinImage;
  Ref<Button> ButtonPlane;
  Ref<Button> ButtonTimeShift;
  Ref<Slider> SliderPlane;
  Ref<Text> PointsText;
  Ref<Text> MissionIntroductionText;
  Ref<GameObject> GoalAnimation;
  Ref<GameObject> ElectroforObject;
  Ref<GameObject> GoalHolePointsCanvas;
  Ref<GameObject> GoalHolePointsTextRect;
  /// Pop-up templates the level driver copies and shows for 4 s.
  Ref<GameObject> LevelCompletedText;
  Ref<GameObject> ResetPointsText;
  Ref<GameObject> TimeAddedText;
  /// Template of the effect on the pause button.
  Ref<GameObject> PauseButtonEffect;
  /// Remaining plane launches; taken from the plane button's label at layout time.
  Ref<Text> PlaneText;
  /// Sprites for slider handles and toggle boxes of every screen.
  std::string HandleSlider;
  std::string CheckBox;
  HudContainerType HudLayout = HudContainerType::Standart;

  // Shared slots, kept for the whole run: a scene without its own templates uses an earlier one's.
  static inline Ref<GameObject> LevelCompletedTextStatic;
  static inline Ref<GameObject> ResetPointsTextStatic;
  static inline Ref<GameObject> TimeAddedTextStatic;
  static inline Ref<GameObject> PauseButtonEffectStatic;
  static inline std::string HandleSliderStatic;
  static inline std::string CheckBoxStatic;
  /// The points pop-up template (an object with a `PopupPointsText`), registered by the first one created.
  static inline Ref<GameObject> PopupPointsStatic;

  /// Copies the templates and sprites that are set into the shared slots.
  void CopyToStatics();
  /// A scene without its own pop-up templates takes those of an earlier scene.
  void RelinkTemplates();
  /// Empties the shared slots.
  static void ResetForNewRun();

  void Reflect(Reflector& r);
};
