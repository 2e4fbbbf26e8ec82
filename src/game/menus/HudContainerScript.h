#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Text;
class Image;
class Button;
class Slider;

/// The HUD kept across scene loads: registers itself with the menus and refreshes its widgets
/// every frame; its buttons are bound by the designer to the operations below.
class HudContainerScript final : public Component {
 public:
  Ref<Text> TimeElapsedText;
  Ref<Image> PowerBarImage;
  Ref<Image> powerBarArrow;
  Ref<Image> timeArrow;
  Ref<Image> TimerImage;
  Ref<Image> CoinImage;
  Ref<Button> buttonPlane;
  /// Places a big ball; shown by the big-ball bonus.
  Ref<Button> buttonBallPlace;
  Ref<Button> ButtonTimeShift;
  Ref<Button> ButtonInfinityBall;
  Ref<Button> PauseButton;
  /// Shown once the points target is reached: ends the level as won, as the pause screen's
  /// complete button does.
  Ref<Button> FinishButton;
  Ref<Slider> sliderPlane;
  Ref<Text> PointsText;
  /// The level intro's mission text.
  Ref<Text> missionIntroductionText;
  Ref<Text> PlaneText;
  Ref<GameObject> ElectroforObject;
  /// A pointing hand used by the tutorial tooltips.
  Ref<GameObject> handTooltipElectrofor;

  void HudTurboMouseDown();
  void HudTurboMouseUp();
  void HudButPause();
  void HudButFinish();
  void ChangePlaneSliderVal(float val);
  void ActivatePlaneBySlider();
  void ActivatePlaneByButton();
  void ActivateManipulatedBall();
  /// Hides the plane and ball-placing buttons.
  void InitStaticInterfaceCallbacks();
  /// The finish button is up exactly while a won-on-points level is being played.
  void ShowFinishButton();

  void Awake() override;
  void Update() override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);
};
