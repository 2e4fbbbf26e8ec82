#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"

class BoxCollider2D;
class Camera;
class ClassBuilder;
class MainPlayer;

/// Keeps the vertical slice of a tall level in view: follows the launched ball within the level's
/// bounds, scrolls at the player's edge presses or two-finger gesture, eases back to its start
/// height when no ball is in play, and carries the HUD canvas and the idle plane along.
class CameraMoving final : public Component {
 public:
  static inline Ref<CameraMoving> camMoving;
  static inline Ref<Camera> cam;
  /// Vertical offset between camera and HUD canvas, measured once per run (-1 until then).
  static inline float CanvasOffset = -1.f;

  float PanSpeed = 1.2f;
  float ViewportPaddingLocal = 0.1f;
  bool MoveCameraHorisontal = false;
  float camMoveCoeff = 0.4f;
  float UpBannerOffsetCoeff = 0.8f;
  float UpdateBouncePeriod = 2.f;
  Ref<GameObject> ObjectBounds;
  Ref<GameObject> AssignedPlaneObject;
  Ref<GameObject> HudVanvas;

  Ref<BoxCollider2D> BoxCollBounds;
  float YcameraMaxBounds = 0.f;
  float YcameraMinBounds = 0.f;
  float screenPaddingOffset = 0.f;
  bool doNeedNavigateToBall = false;
  Ref<MainPlayer> player;
  float initalZoomVal = 0.f, initalHorizontalMoveVal = 0.f, initalVerticalMoveVal = 0.f;
  float prevInertiaVal2 = 0.f, prevInertiaVal3 = 0.f, prevInertiaVal4 = 0.f;
  float prevInertiaVal = 0.f;
  bool viewZoomingEnabled = false;
  float initalHeightPlanePos = 0.f;
  Ref<GameObject> PlaneObjRef;
  int signCounter = 0;
  int CurrBounceSign = 0;
  float BounceConditionUpdateTimer = 0.f;
  bool CanAcessVars = false;
  Vec2 UpRightWorldSpaceCameraPoint;
  Vec2 DownLeftWorldSpaceCameraPoint;

  static CameraMoving* instance() { return camMoving.get(); }
  /// The point's height lies strictly inside the current view (its x is not considered).
  bool IsObjectinCameraArea(Vec2 pos) const;
  bool ViewZoomingEnabled() const { return viewZoomingEnabled; }

  void Start() override;
  void Update() override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 private:
  Routine StartUp();
  void UpdateViewCorners();
  void Zoom(float realDt);
  /// Scrolls at the player's request; returns -1 (down), 0 or 1 (up) for the last move.
  int PlayerScroll(float dt);
  /// A finger is on the screen, or the main mouse button is held.
  static bool PointerHeld();
  void FollowBall(float dt, int scrolled);
  void ReturnToStart(float realDt);
  void CarryPlane();
  void CountBounces();
  void CarryCanvas(float realDt);
};
