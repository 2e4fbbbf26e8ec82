/*
 * Runs the plane from the HUD press to the end of its flight. A press ends up in PlaneActivate,
 * which either starts DelayedPlaneStart or first waits for a launched ball. Once EnablePlaneMove
 * is set, Update moves the plane along its column while FixedUpdate looks for a ball to shoot a
 * bubble at. EndFlight hides the object again, so the same plane is reused for the next flight.
 * The slider only changes the next start position, which a starting flight copies.
 */
#include "game/mechanisms/PlaneObj.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Reflector.h"
#include "engine/core/RunStatics.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "game/audio/AudioCollection.h"
#include "game/ball/Ball.h"
#include "game/level/GameConditions.h"
#include "game/level/GameManager.h"
#include "game/level/LevelObjects.h"
#include "game/mechanisms/PlaneBubbleItem.h"
#include "game/menus/GameMenu.h"
#include "game/menus/HudContainerScript.h"

HOLESHOT_COMPONENT(PlaneObj);
HOLESHOT_RUN_STATICS(PlaneObj);

namespace {
/// Seconds the slider must keep its value before a press on the plane arms it.
constexpr float kPlaneClickSettle = 0.1f;

float PlaneMarkerX(const Ref<GameObject>& marker, float fallback) {
  return marker ? marker->transform().position().x : fallback;
}

void PlanePlaySound(const char* key, bool loop) {
  if (AudioCollection* sounds = LevelObjects::Sounds()) sounds->play(key, loop);
}
}  // namespace

// Both values are shared by all planes and outlive any one of them, so they need clearing apart
// from the objects.
void PlaneObj::ResetForNewRun() {
  LevelPlane = nullptr;
  activationPlaneCount = 0;
}

void PlaneObj::Awake() {
  activationPlaneCount = 0;
  oneStarted = true;
  Vec3 at = transform().position();
  // The three cuts are kept as offsets from the plane's own place, so they still fit when
  // StartPosVec changes later. A missing marker gives an offset of 0: no climb, or no room on that
  // side.
  YCutVal = GameYCutObj ? GameYCutObj->transform().position().y - at.y : 0.f;
  leftOffset = PlaneMarkerX(GameXLeftCutObj, at.x) - at.x;
  rightOffset = PlaneMarkerX(GameXRightCutObj, at.x) - at.x;
  StartPosVec = at;
  if (CircleCollider2D* area = PushEmitterRadCicre.get()) planeActivationRadius = area->radius;
  // The template has to stay inactive: a running bubble without a ball destroys itself in its
  // first Update.
  if (PlaneBubbleItem* bubble = EmitBubble.get()) bubble->gameObject().SetActive(false);
  NextCalculatedStartPos = StartPosVec;
  CalculatedStartPos = StartPosVec;
  // Registers this plane as the level's plane and hides it until PlaneActivate shows it.
  if (LevelPlane.get() != this) {
    LevelPlane = this;
    gameObject().SetActive(false);
  }
}

// Maps the slider's 0 to 1 onto the room between the offsets: with -3 and 5, a value of 0.25 gives
// -3 + 8 * 0.25 = -1. Only NextCalculatedStartPos changes, so a plane already flying keeps its
// column.
void PlaneObj::ChangeSideOffset(float sliderVal) {
  prevActivatedSliderVal = sliderVal;
  sliderPlaneChanged = true;
  SideoffsetVal = leftOffset + (rightOffset - leftOffset) * sliderVal;
  NextCalculatedStartPos = Vec3(StartPosVec.x + SideoffsetVal, StartPosVec.y, StartPosVec.z);
  if (GameObject* guide = ColumnGuide.get()) {
    Vec3 at = guide->transform().position();
    guide->transform().SetPosition(Vec3(NextCalculatedStartPos.x, at.y, at.z));
  }
}

// Works in two presses: the first shows the slider and the guide, the second, with the slider
// showing, starts the flight without waiting for a launched ball. An InitalSliderVal of -1 means
// no preset; any other value is applied once, so later presses keep the player's choice.
void PlaneObj::ShowActivationButton() {
  Slider* slider = HudSlider();
  if (slider && InitalSliderVal != -1.f && !sliderPreset_) {
    slider->SetValue(InitalSliderVal);
    sliderPreset_ = true;
  }
  if (slider && slider->gameObject().activeSelf()) {
    ChangeSideOffset(slider->value);
    PlaneActivate(true);
  } else if (slider) {
    slider->gameObject().SetActive(true);
    ChangeSideOffset(slider->value);
    ShowColumnGuide(true);
  }
}

void PlaneObj::ActivateBySlider() { PlaneActivate(false); }

void PlaneObj::ActivatePlaneByClick() {
  if (IsPlaneShown()) return;
  // The plane itself is hidden, so the watch runs on the kept HUD, which outlives it.
  HudContainerScript* hud = GameMenu::hudContainerScriptStatic.get();
  if (hud && hud->gameObject().activeInHierarchy()) hud->StartRoutine(ClickWatch(this, SliderValue()));
}

// A slider that moved during the wait means the player was dragging, so the press is dropped. The
// plane is held by Ref because it may be gone when the wait ends.
Routine PlaneObj::ClickWatch(Ref<PlaneObj> plane, float value) {
  co_await Seconds(kPlaneClickSettle);
  PlaneObj* p = plane.get();
  if (p && p->SliderValue() == value) p->PlaneActivate(false);
}

void PlaneObj::PlaneActivate(bool immediate) {
  // EndFlight leaves this flag set, and WaitForLaunchedBall reads a set flag as a flight under
  // way, so it has to be cleared before arming.
  EnablePlaneMove = false;
  // The object must be active before its own routines are started; the sprite stays hidden until
  // the plane stands in its column.
  gameObject().SetActive(true);
  SetSpriteShown(false);
  // One arming at a time: a second press while armed must not start a second flight.
  StopRoutine(arming_);
  if (immediate || GameManager::GameBallPushStarted) {
    StopRoutine(starting_);
    starting_ = StartRoutine(DelayedPlaneStart());
  } else {
    arming_ = StartRoutine(WaitForLaunchedBall());
  }
}

Routine PlaneObj::WaitForLaunchedBall() {
  while (!GameManager::GameBallPushStarted && !EnablePlaneMove) co_await NextFrame();
  // The handle is dropped first because PlaneActivate stops arming_, which would otherwise be this
  // very routine.
  arming_ = RoutineHandle();
  if (!EnablePlaneMove) PlaneActivate(false);
}

// Spreads the start over three frames: place the plane, let it move, then show it. The start
// position must be settled before ChangeSideOffset, which adds the side offset to it.
Routine PlaneObj::DelayedPlaneStart() {
  co_await NextFrame();
  if (GameObject* spawn = SpawnPlanePos.get()) {
    transform().SetPosition(spawn->transform().position());
    StartPosVec = spawn->transform().position();
    NextCalculatedStartPos = StartPosVec;
  }
  // Only the first start may take the present place as its base. Later the plane stands where its
  // last flight ended, and reading that would shift the column and the height.
  if (oneStarted) StartPosVec = transform().position();
  ChangeSideOffset(SliderValue());
  CalculatedStartPos = NextCalculatedStartPos;

  co_await NextFrame();
  // Cleared before the flight can shoot: a bubble shot in the frame the sprite appears must count.
  AlreadyBubblePush = false;
  EnablePlaneMove = true;
  if (Slider* slider = HudSlider()) slider->gameObject().SetActive(false);
  ShowColumnGuide(false);
  activationPlaneCount += 1;
  GameConditions* rules = LevelObjects::Rules();
  // With maxPlanePush at 3, the third start hides the HUD button and the count begins again at 0.
  if (rules && activationPlaneCount >= rules->maxPlanePush) {
    if (GameMenu* menu = LevelObjects::Menu())
      if (GameObject* button = menu->GetPlaneHudButton()) button->SetActive(false);
    activationPlaneCount = 0;
  }
  oneStarted = false;

  // One more frame lets Update put the plane into its column before the sprite shows, so it does
  // not flash up elsewhere.
  co_await NextFrame();
  SetSpriteShown(true);
  PlanePlaySound("plane", true);
  starting_ = RoutineHandle();
}

void PlaneObj::Update() {
  if (!EnablePlaneMove) return;
  AdvanceFlight();
}

// Progress grows by speedCoeff per second, so 0.25 makes a flight of 4 s. With YCutVal 12,
// progress 0.5 puts the plane 6 units above its start. Reaching 1 ends the flight without another
// move.
void PlaneObj::AdvanceFlight() {
  currVertPos += Time::deltaTime * speedCoeff;
  if (currVertPos >= 1.f) {
    EndFlight();
    return;
  }
  SetPlaneButtonUsable(false);
  float y = CalculatedStartPos.y + YCutVal * Mathf::Clamp(currVertPos, 0.f, 1.f);
  transform().SetPosition(Vec3(CalculatedStartPos.x, y, CalculatedStartPos.z));
}

// Resets the progress and the list of balls, so the next flight starts from the bottom and may
// choose the same ball again. The sound loops and has to be stopped here.
void PlaneObj::EndFlight() {
  currVertPos = 0.f;
  CalculatedStartPos = NextCalculatedStartPos;
  SelectedBalls.clear();
  SetPlaneButtonUsable(true);
  if (AudioCollection* sounds = LevelObjects::Sounds()) sounds->stop("plane");
  gameObject().SetActive(false);
}

void PlaneObj::FixedUpdate() {
  if (!EnablePlaneMove || KickClosestBallRate <= 0) return;
  if (Time::fixedTime - KickClosestBallprevUpdateTimer < 1.f / static_cast<float>(KickClosestBallRate)) return;
  KickClosestBallprevUpdateTimer = Time::fixedTime;
  KickClosestBall();
}

// One bubble per flight: AlreadyBubblePush blocks further searches until DelayedPlaneStart clears
// it. Only the nearest launched ball is tested; if it is out of range, this try ends and the next
// one searches afresh.
void PlaneObj::KickClosestBall() {
  if (AlreadyBubblePush) return;
  Ball* ball = ClosestLaunchedBall();
  if (!ball || !ball->rb) return;
  if (Vec2::Distance(ball->rb->position(), transform().position()) >= planeActivationRadius) return;
  if (AlreadySelected(*ball)) return;
  ShootBubble(*ball);
  ball->DisableDestroy();
  AlreadyBubblePush = true;
  SelectedBalls.emplace_back(ball);
}

// Balls not yet pushed or without a body are passed over. Of two equally near balls the first one
// found wins, and with no candidate the result is null.
Ball* PlaneObj::ClosestLaunchedBall() const {
  Vec2 at = transform().position();
  Ball* closest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (Ball* ball : Object::FindObjectsOfType<Ball>()) {
    if (!ball->isPushed || !ball->rb) continue;
    float d = Vec2::Distance(ball->rb->position(), at);
    if (d < best) {
      best = d;
      closest = ball;
    }
  }
  return closest;
}

bool PlaneObj::AlreadySelected(const Ball& ball) const {
  for (const Ref<Ball>& selected : SelectedBalls)
    if (selected.get() == &ball) return true;
  return false;
}

void PlaneObj::ShootBubble(Ball& ball) {
  PlaneBubbleItem* bubbleTemplate = EmitBubble.get();
  if (!bubbleTemplate) return;
  PlaneBubbleItem* bubble = Object::Instantiate(*bubbleTemplate, transform().position(), transform().rotation());
  // The ball is assigned before the copy is activated, since a bubble updating without one
  // destroys itself.
  bubble->assignedObj = &ball;
  bubble->gameObject().SetActive(true);
}

// Asks for the object, not the sprite: a plane armed and waiting for a ball counts as shown, so
// ActivatePlaneByClick ignores further presses.
bool PlaneObj::IsPlaneShown() const { return gameObject().activeSelf(); }

void PlaneObj::SetSpriteShown(bool shown) {
  if (auto* sprite = GetComponent<SpriteRenderer>()) sprite->SetEnabled(shown);
}

// Called every frame of a flight, so it writes only when the value changes.
void PlaneObj::SetPlaneButtonUsable(bool usable) {
  HudContainerScript* hud = GameMenu::hudContainerScriptStatic.get();
  if (hud && hud->buttonPlane && hud->buttonPlane->interactable != usable) hud->buttonPlane->interactable = usable;
}

void PlaneObj::ShowColumnGuide(bool shown) {
  if (GameObject* guide = ColumnGuide.get(); guide && guide->activeSelf() != shown) guide->SetActive(shown);
}

Slider* PlaneObj::HudSlider() {
  HudContainerScript* hud = GameMenu::hudContainerScriptStatic.get();
  return hud ? hud->sliderPlane.get() : nullptr;
}

// Without a HUD slider the last value given to ChangeSideOffset stands in, so the plane keeps its
// column.
float PlaneObj::SliderValue() const {
  Slider* slider = HudSlider();
  return slider ? slider->value : prevActivatedSliderVal;
}

// Fields are the level's settings, states the values that change during play. SelectedBalls,
// sliderPreset_ and the routine handles are not passed on here.
void PlaneObj::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("GameYCutObj", GameYCutObj);
  r.Field("GameXLeftCutObj", GameXLeftCutObj);
  r.Field("GameXRightCutObj", GameXRightCutObj);
  r.Field("SpawnPlanePos", SpawnPlanePos);
  r.Field("PushEmitterRadCicre", PushEmitterRadCicre);
  r.Field("speedCoeff", speedCoeff);
  r.Field("KickClosestBallRate", KickClosestBallRate);
  r.Field("InitalSliderVal", InitalSliderVal);
  r.Field("EmitBubble", EmitBubble);
  r.Field("ColumnGuide", ColumnGuide);
  r.State("YCutVal", YCutVal);
  r.State("leftOffset", leftOffset);
  r.State("rightOffset", rightOffset);
  r.State("StartPosVec", StartPosVec);
  r.State("SideoffsetVal", SideoffsetVal);
  r.State("NextCalculatedStartPos", NextCalculatedStartPos);
  r.State("CalculatedStartPos", CalculatedStartPos);
  r.State("currVertPos", currVertPos);
  r.State("EnablePlaneMove", EnablePlaneMove);
  r.State("oneStarted", oneStarted);
  r.State("AlreadyBubblePush", AlreadyBubblePush);
  r.State("sliderPlaneChanged", sliderPlaneChanged);
  r.State("prevActivatedSliderVal", prevActivatedSliderVal);
  r.State("planeActivationRadius", planeActivationRadius);
  r.State("KickClosestBallprevUpdateTimer", KickClosestBallprevUpdateTimer);
}

void PlaneObj::Describe(ClassBuilder& t) {
  t.Method("ShowActivationButton", &PlaneObj::ShowActivationButton)
      .Method("ChangeSideOffset", &PlaneObj::ChangeSideOffset)
      .Method("ActivateBySlider", &PlaneObj::ActivateBySlider)
      .Method("ActivatePlaneByClick", &PlaneObj::ActivatePlaneByClick)
      .Summary(
          "The bonus plane: flies up the column the HUD's slider chose and shoots one speed bubble at a "
          "nearby launched ball.");
}
