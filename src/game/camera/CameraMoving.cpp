/*
 * Moves its own object up and down a tall level and takes the HUD canvas and a plane object along.
 * Start measures the bounds and the resting values, StartUp sets CanAcessVars a moment later, and
 * from then on Update runs its steps in a fixed order: zoom, player scroll, ball follow, return to
 * start, then the carried objects. The steps work together through the object's transform and the
 * two view corners, which are taken once at the top of the frame. The prevInertiaVal fields keep
 * the eased values from one frame to the next.
 */
#include "game/camera/CameraMoving.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Reflector.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "game/ball/Ball.h"
#include "game/ball/MainPlayer.h"
#include "game/ball/Touchable.h"
#include "game/level/GameManager.h"
#include "game/menus/GameMenu.h"
#include "game/menus/HudContainerScript.h"

HOLESHOT_COMPONENT(CameraMoving);

namespace {
// The standard first-order follow: x += dt * (target - x) * k.
float Follow(float x, float target, float dt) { return x + dt * (target - x) * 0.95f; }
}  // namespace

void CameraMoving::Start() {
  camMoving = this;
  cam = Camera::main();
  if (cam) screenPaddingOffset = cam->ViewportToScreenPoint(Vec3(0.f, ViewportPaddingLocal, 0.f)).y;
  if (ObjectBounds) {
    BoxCollBounds = ObjectBounds->GetComponent<BoxCollider2D>();
    if (BoxCollBounds) {
      // The collider serves only as a ruler: its top and bottom edges become the scroll limits,
      // then it is switched off so that it takes no part in the physics.
      Bounds b = BoxCollBounds->bounds();
      YcameraMaxBounds = b.max().y;
      YcameraMinBounds = b.min().y;
      BoxCollBounds->SetEnabled(false);
    }
  }
  float viewHeight = cam ? cam->rect.height : 1.f;
  doNeedNavigateToBall = (YcameraMaxBounds - YcameraMinBounds) > 1.2f * viewHeight;
  player = Object::FindObjectOfType<MainPlayer>();
  // Each eased value starts equal to its resting target, so nothing drifts in the first frames.
  // Without a camera the size falls back to 5.
  initalZoomVal = prevInertiaVal2 = cam ? cam->orthographicSize : 5.f;
  initalHorizontalMoveVal = prevInertiaVal3 = transform().position().x;
  initalVerticalMoveVal = prevInertiaVal4 = transform().position().y;
  if (AssignedPlaneObject) {
    initalHeightPlanePos = AssignedPlaneObject->transform().position().y;
    // The plane's first child decides later whether the plane is carried: CarryPlane leaves the
    // plane alone while that child is active.
    if (Transform* child = AssignedPlaneObject->transform().GetChild(0)) PlaneObjRef = &child->gameObject();
  }
  StartRoutine(StartUp());
}

// Waits a frame before it reads the menu's HUD reference, then a little longer before it lets
// Update move anything. A HUD found through the menu replaces the one set in the designer.
Routine CameraMoving::StartUp() {
  co_await NextFrame();
  if (HudContainerScript* hud = GameMenu::hudContainerScriptStatic.get()) HudVanvas = &hud->gameObject();
  // The offset is static and -1 means not yet measured, so a later scene keeps the first
  // measurement instead of taking a new one.
  if (HudVanvas && Mathf::Approximately(CanvasOffset, -1.f))
    CanvasOffset = transform().position().y - HudVanvas->transform().position().y;
  if (HudVanvas) prevInertiaVal = HudVanvas->transform().position().y;
  co_await Seconds(0.01f);
  CanAcessVars = true;
}

void CameraMoving::UpdateViewCorners() {
  if (!cam) cam = Camera::main();
  if (!cam) return;
  UpRightWorldSpaceCameraPoint = cam->ViewportToWorldPoint(Vec3(1.f, 1.f, 0.f));
  DownLeftWorldSpaceCameraPoint = cam->ViewportToWorldPoint(Vec3(0.f, 0.f, 0.f));
}

bool CameraMoving::IsObjectinCameraArea(Vec2 pos) const {
  return pos.y > DownLeftWorldSpaceCameraPoint.y && pos.y < UpRightWorldSpaceCameraPoint.y;
}

void CameraMoving::Update() {
  // Runs ahead of the CanAcessVars test so that IsObjectinCameraArea has corners to compare with
  // even while the start routine is waiting.
  UpdateViewCorners();
  if (!CanAcessVars) return;
  GameMenu* menu = GameMenu::instance();
  if (menu && menu->gameActive) {
    // Zoom and the return use unscaled time and go on while the game is slowed or stopped;
    // scrolling and following use scaled time and halt with it.
    float realDt = Time::unscaledDeltaTime;
    Zoom(realDt);
    int scrolled = PlayerScroll(Time::deltaTime);
    if (MoveCameraHorisontal && doNeedNavigateToBall && !GameManager::AllowUserMultiballPush)
      FollowBall(Time::deltaTime, scrolled);
    ReturnToStart(realDt);
  }
  // These run even when no game is active. The plane and the canvas come after the camera's own
  // moves, so they work from this frame's height.
  CarryPlane();
  CountBounces();
  CarryCanvas(Time::unscaledDeltaTime);
}

void CameraMoving::Zoom(float realDt) {
  // A smaller orthographic size shows less of the world: a start size of 5 eases to 3.9 while
  // zoomed. With a frame of 0.02 s the first step is 0.02 * 1.1 * 0.95, about 0.021, giving 4.979.
  float zoomTarget = viewZoomingEnabled ? initalZoomVal * 0.78f : initalZoomVal;
  prevInertiaVal2 = Follow(prevInertiaVal2, zoomTarget, realDt);
  if (cam) cam->orthographicSize = prevInertiaVal2;
  float xTarget = viewZoomingEnabled ? initalHorizontalMoveVal * 1.227f : initalHorizontalMoveVal;
  prevInertiaVal3 = Follow(prevInertiaVal3, xTarget, realDt);
  Vec3 p = transform().position();
  transform().SetPosition({prevInertiaVal3, p.y, p.z});
  // The key is read after the easing, so pressing or releasing it changes the targets from the
  // next frame on.
  viewZoomingEnabled = Input::GetKey("e");
}

int CameraMoving::PlayerScroll(float dt) {
  Touchable* touch = Touchable::instance();
  Vec2 pointer = touch ? touch->touchPos() : Vec2{};
  float listing = touch ? touch->verticalListing : 0.f;
  // The edge bands scroll only while the player holds them: a mouse stays where it let go of the
  // ball, inside the bottom band, and would otherwise keep the camera from following the ball.
  bool held = PointerHeld();
  int scrolled = 0;
  // Key, edge band and two-finger gesture are equal ways to ask. With a padding of 0.1 and a
  // camera filling a screen 960 pixels high, the bands are 96 pixels deep: up from 864, down to
  // 96.
  bool wantsUp = Input::GetKey("w") || (held && pointer.y >= Screen::height - screenPaddingOffset) || listing > 0.f;
  // The corner was taken before this frame's moves, so the view can pass the limit by at most the
  // one step made here.
  if (wantsUp && UpRightWorldSpaceCameraPoint.y < YcameraMaxBounds) {
    transform().Translate(Vec3(0.f, PanSpeed * dt, 0.f));
    scrolled = 1;
  }
  // Tested independently of the upward request: when both are granted the two moves cancel out and
  // the result is -1.
  bool wantsDown = Input::GetKey("s") || (held && pointer.y <= screenPaddingOffset) || listing < 0.f;
  if (wantsDown && DownLeftWorldSpaceCameraPoint.y > YcameraMinBounds) {
    transform().Translate(Vec3(0.f, -PanSpeed * dt, 0.f));
    scrolled = -1;
  }
  return scrolled;
}

bool CameraMoving::PointerHeld() {
  if (Input::GetMouseButton(0)) return true;
  // A touch that ended or was cancelled can still be in this frame's list, so its phase is checked
  // before it counts as held.
  for (const Touch& t : Input::touches())
    if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return true;
  return false;
}

void CameraMoving::FollowBall(float dt, int scrolled) {
  float h = 0.f;
  float speed = 0.f;
  if (player && player->BallObject) {
    Ball* ball = player->BallObject.get();
    Vec2 velocity = ball->rb ? ball->rb->velocity() : Vec2{};
    // Aims at where the ball would be in half a second at its present speed, so the camera starts
    // moving early: a ball at height 3 falling at 4 gives 1.
    h = ball->transform().position().y + 0.5f * velocity.y;
    speed = ball->VelocityMagnitude;
  }
  // Before the launch the player's height is the one to keep in view, whatever the ball object
  // does.
  if (!GameManager::GameBallPushStarted && player) h = player->transform().position().y;
  // A ball that keeps changing direction gets a fixed speed, so the camera stops racing after it.
  // With the default coefficient, 2 * 0.4 = 0.8 is raised to 1, the plain PanSpeed; a speed of 10
  // would give a factor of 4.
  if (signCounter >= 8) speed = 2.f;
  float factor = std::max(speed * camMoveCoeff, 1.f);
  // Following never works against a scroll made in the same frame. The upper trigger lies below
  // the view's top, for example at 4 when the top is at 5, while the lower one is the bottom edge
  // itself.
  if (scrolled != -1 && h > UpRightWorldSpaceCameraPoint.y * UpBannerOffsetCoeff)
    transform().Translate(Vec3(0.f, factor * PanSpeed * dt, 0.f));
  if (scrolled != 1 && h < DownLeftWorldSpaceCameraPoint.y)
    transform().Translate(Vec3(0.f, -factor * PanSpeed * dt, 0.f));
}

void CameraMoving::ReturnToStart(float realDt) {
  Vec3 p = transform().position();
  if (GameManager::GameBallPushStarted) {
    // Keeps the eased height equal to the real one during play, so the return begins where the
    // camera stands and not with a jump.
    prevInertiaVal4 = p.y;
    return;
  }
  prevInertiaVal4 = Follow(prevInertiaVal4, initalVerticalMoveVal, realDt);
  // Sets the height outright from the eased value, so outside a launch it replaces the vertical
  // moves made earlier in the frame.
  transform().SetPosition({p.x, prevInertiaVal4, p.z});
}

void CameraMoving::CarryPlane() {
  if (!AssignedPlaneObject || (PlaneObjRef && PlaneObjRef->activeSelf())) return;
  Transform& plane = AssignedPlaneObject->transform();
  // The plane moves by as much as the camera has left its start height: a plane at 2 goes to 5
  // when the camera has risen by 3.
  float y = initalHeightPlanePos + transform().position().y - initalVerticalMoveVal;
  plane.SetPosition({plane.position().x, y, 0.f});
}

void CameraMoving::CountBounces() {
  // Counts changes of the ball's vertical direction within a time window. Once more than three are
  // counted the window doubles, from 2 s to 4 s by default, which gives the count time to reach
  // the 8 that FollowBall looks for.
  float period = signCounter > 3 ? UpdateBouncePeriod * 2.f : UpdateBouncePeriod;
  if (Time::time - BounceConditionUpdateTimer > period) {
    BounceConditionUpdateTimer = Time::time;
    signCounter = 0;
  }
  GameManager* gm = GameManager::_Instance.get();
  GameObject* ballObject = gm ? gm->plBall.get() : nullptr;
  Ball* ball = ballObject ? ballObject->GetComponent<Ball>() : nullptr;
  if (!ball || !ball->rb) return;
  // A ball at rest counts as rising. CurrBounceSign starts at 0, so the first reading of a ball
  // always adds one to the count.
  int sign = ball->rb->velocity().y >= 0.f ? 1 : -1;
  if (sign != CurrBounceSign) {
    ++signCounter;
    CurrBounceSign = sign;
  }
}

void CameraMoving::CarryCanvas(float realDt) {
  if (!HudVanvas) return;
  // The canvas trails the camera at the measured offset: with the camera at 6 and an offset of 1
  // it eases towards 5.
  prevInertiaVal = Follow(prevInertiaVal, transform().position().y - CanvasOffset, realDt);
  Transform& canvas = HudVanvas->transform();
  Vec3 p = canvas.position();
  canvas.SetPosition({p.x, prevInertiaVal, p.z});
}

void CameraMoving::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("PanSpeed", PanSpeed);
  r.Field("ViewportPaddingLocal", ViewportPaddingLocal);
  r.Field("MoveCameraHorisontal", MoveCameraHorisontal);
  r.Field("camMoveCoeff", camMoveCoeff);
  r.Field("UpBannerOffsetCoeff", UpBannerOffsetCoeff);
  r.Field("UpdateBouncePeriod", UpdateBouncePeriod);
  r.Field("ObjectBounds", ObjectBounds);
  r.Field("AssignedPlaneObject", AssignedPlaneObject);
  r.Field("HudVanvas", HudVanvas);
  r.State("BoxCollBounds", BoxCollBounds);
  r.State("YcameraMaxBounds", YcameraMaxBounds);
  r.State("YcameraMinBounds", YcameraMinBounds);
  r.State("screenPaddingOffset", screenPaddingOffset);
  r.State("doNeedNavigateToBall", doNeedNavigateToBall);
  r.State("player", player);
  r.State("initalZoomVal", initalZoomVal);
  r.State("initalHorizontalMoveVal", initalHorizontalMoveVal);
  r.State("initalVerticalMoveVal", initalVerticalMoveVal);
  r.State("prevInertiaVal2", prevInertiaVal2);
  r.State("prevInertiaVal3", prevInertiaVal3);
  r.State("prevInertiaVal4", prevInertiaVal4);
  r.State("prevInertiaVal", prevInertiaVal);
  r.State("viewZoomingEnabled", viewZoomingEnabled);
  r.State("initalHeightPlanePos", initalHeightPlanePos);
  r.State("PlaneObjRef", PlaneObjRef);
  r.State("signCounter", signCounter);
  r.State("CurrBounceSign", CurrBounceSign);
  r.State("BounceConditionUpdateTimer", BounceConditionUpdateTimer);
  r.State("CanAcessVars", CanAcessVars);
  r.State("UpRightWorldSpaceCameraPoint", UpRightWorldSpaceCameraPoint);
  r.State("DownLeftWorldSpaceCameraPoint", DownLeftWorldSpaceCameraPoint);
}

void CameraMoving::Describe(ClassBuilder& t) {
  t.Method("IsObjectinCameraArea", &CameraMoving::IsObjectinCameraArea)
      .Method("ViewZoomingEnabled", &CameraMoving::ViewZoomingEnabled)
      .Static("CanvasOffset", &CameraMoving::CanvasOffset)
      .StaticProperty<Ref<CameraMoving>>(
          "camMoving", [] { return camMoving; }, [](Ref<CameraMoving>) {})
      .StaticProperty<Ref<Camera>>(
          "cam", [] { return cam; }, [](Ref<Camera>) {});
}
