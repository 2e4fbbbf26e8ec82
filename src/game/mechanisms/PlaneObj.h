#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec3.h"

class Ball;
class CircleCollider2D;
class PlaneBubbleItem;
class Slider;

/// The bonus plane: once a plane-bonus hole has scored, the HUD's plane button arms it and the HUD's
/// slider chooses its column. It flies straight up that column to the height of its marker and shoots
/// one speed bubble at the nearest launched ball that comes close.
class PlaneObj final : public Component {
 public:
  /// Its height is where a flight ends.
  Ref<GameObject> GameYCutObj;
  /// Their x positions bound the columns the slider chooses from (slider 0 left, 1 right).
  Ref<GameObject> GameXLeftCutObj;
  Ref<GameObject> GameXRightCutObj;
  /// Optional start point of every flight.
  Ref<GameObject> SpawnPlanePos;
  /// Its radius is the distance at which the plane shoots its bubble.
  Ref<CircleCollider2D> PushEmitterRadCicre;
  /// Flights per second: a flight lasts 1 / speedCoeff seconds.
  float speedCoeff = 0.02f;
  /// Nearest-ball searches per second of physics time.
  int KickClosestBallRate = 10;
  /// Slider value set the first time the button is used; -1 leaves the slider where it is.
  float InitalSliderVal = -1.f;
  /// The bubble template.
  Ref<PlaneBubbleItem> EmitBubble;
  /// Optional mark of the column the slider chooses, shown while the slider is.
  Ref<GameObject> ColumnGuide;

  /// Flight height: the marker's y minus the plane's y at set-up.
  float YCutVal = 0.f;
  /// The bounds' x minus the plane's x at set-up.
  float leftOffset = 0.f;
  float rightOffset = 0.f;
  Vec3 StartPosVec;
  /// The chosen column as an x offset from the start.
  float SideoffsetVal = 0.f;
  Vec3 NextCalculatedStartPos;
  Vec3 CalculatedStartPos;
  /// Flight progress, 0 at the start, 1 at the marker's height.
  float currVertPos = 0.f;
  bool EnablePlaneMove = false;
  /// No flight has started yet.
  bool oneStarted = true;
  /// This flight has shot its bubble.
  bool AlreadyBubblePush = false;
  bool sliderPlaneChanged = false;
  float prevActivatedSliderVal = 0.f;
  float planeActivationRadius = 2.f;
  float KickClosestBallprevUpdateTimer = 0.f;
  /// Balls already shot at during this flight.
  std::vector<Ref<Ball>> SelectedBalls;

  /// The level's plane.
  static inline Ref<PlaneObj> LevelPlane;
  /// Flights since the HUD's plane button was last shown.
  static inline int activationPlaneCount = 0;

  static PlaneObj* LevelPlaneInstance() { return LevelPlane.get(); }
  static int ActivationPlaneCount() { return activationPlaneCount; }
  static void ResetActivationPlaneCounter() { activationPlaneCount = 0; }
  static void ResetForNewRun();

  /// The HUD's plane button: the first press shows the slider, a press while it shows launches.
  void ShowActivationButton();
  /// The slider moved: the next flight's column.
  void ChangeSideOffset(float sliderVal);
  /// The slider was let go: the plane flies with the next launched ball.
  void ActivateBySlider();
  /// A press on the plane itself: arms it when the slider keeps its value for 0.1 s.
  void ActivatePlaneByClick();
  /// Arms the plane; it starts at once when `immediate` or a launched ball is in play.
  void PlaneActivate(bool immediate);
  /// Flying or armed: the plane's object is shown.
  bool IsPlaneShown() const;

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 private:
  RoutineHandle arming_;
  RoutineHandle starting_;
  bool sliderPreset_ = false;

  Routine WaitForLaunchedBall();
  Routine DelayedPlaneStart();
  static Routine ClickWatch(Ref<PlaneObj> plane, float value);
  void AdvanceFlight();
  void EndFlight();
  void KickClosestBall();
  Ball* ClosestLaunchedBall() const;
  bool AlreadySelected(const Ball& ball) const;
  void ShootBubble(Ball& ball);
  void SetSpriteShown(bool shown);
  void SetPlaneButtonUsable(bool usable);
  void ShowColumnGuide(bool shown);
  static Slider* HudSlider();
  float SliderValue() const;
};
