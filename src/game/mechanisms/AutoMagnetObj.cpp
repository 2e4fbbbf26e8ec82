/*
 * Runs one magnet through a cycle of hide, show, preparing, activative and fade. Update polls the
 * balls through StateCheck at a limited rate, and HandleBall decides when to leave hide and
 * preparing; the flights and the work period are coroutines that move the state on by themselves.
 * run_ holds the coroutine in progress and currentStateTimer is its progress from 0 to 1, so two
 * of them must not run together.
 */
#include "game/mechanisms/AutoMagnetObj.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Reflector.h"
#include "engine/core/RunStatics.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PointEffector2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio/AudioCollection.h"
#include "game/ball/Ball.h"
#include "game/hazards/SwitchedSprite.h"
#include "game/level/GameManager.h"
#include "game/level/LevelObjects.h"

HOLESHOT_COMPONENT(AutoMagnetObj);
HOLESHOT_RUN_STATICS(AutoMagnetObj);

namespace {
// The work of a summoned magnet goes on while the player keeps calling it: past this share of the
// work period its timer starts again.
constexpr float kSummonedWorkWrap = 0.95f;
// The appear point is pulled this share of the way from the view's top edge back to the ball.
constexpr float kAutoMagnetTopPull = 0.75f;

Vec3 AutoMagnetBlend(Vec3 a, Vec3 b, float t) {
  t = Mathf::Clamp01(t);
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

void PlayAutoMagnetSound(const char* key) {
  if (AudioCollection* sounds = LevelObjects::Sounds()) sounds->play(key, false);
}
}  // namespace

void AutoMagnetObj::ResetForNewRun() {
  disableAppear = false;
  PtrMagnet = nullptr;
}

void AutoMagnetObj::DisableAppear() { disableAppear = true; }

// Calls at 0 s and 3 s still end the hold at 5 s, because the second one returns early. The magnet
// is needed to run the waiting coroutine.
void AutoMagnetObj::DisableAppearByTimer() {
  AutoMagnetObj* magnet = PtrMagnet.get();
  if (!magnet || disableAppear) return;
  disableAppear = true;
  magnet->StartRoutine(magnet->LiftDisableLater());
}

Routine AutoMagnetObj::LiftDisableLater() {
  co_await Seconds(kTimedDisable);
  disableAppear = false;
}

void AutoMagnetObj::Awake() {
  for (const Ref<GameObject>& end : SideWavesObjectStateEnd)
    if (end) end->SetActive(false);
  // Circle2D is looked up on the next line, so on a new object this call reaches just the
  // effector, and the circle is switched off separately below.
  SetWorking(false);
  Circle2D = GetComponent<CircleCollider2D>();
  if (Circle2D) Circle2D->SetEnabled(false);
  MagnetBoundsCol = GetComponent<BoxCollider2D>();
  if (MagnetBoundsCol) MagnetSourceBounds = MagnetBoundsCol->bounds();
  if (Transform* parent = transform().parent()) {
    BaseGroupObject = &parent->gameObject();
    MagnetStartScenePos = parent->position();
  }
  // Home is read before the move below, because HidingPlace falls back to it and because
  // afterwards the transform holds the hiding place.
  BasePositionFromStart = transform().position();
  BasePosition = BasePositionFromStart;
  SetPosition(HidingPlace());
  disableAppear = false;
  PtrMagnet = this;
  if (auto* sprite = GetComponent<SpriteRenderer>()) {
    sprite->sortingLayerName = "GameObjects";
    sprite->sortingOrder = 1;
    sprite->SetEnabled(false);
  }
}

void AutoMagnetObj::OnDestroy() {
  // A newer magnet may have registered itself in Awake before this one is destroyed, and its
  // pointer must stay.
  if (PtrMagnet.get() == this) PtrMagnet = nullptr;
}

void AutoMagnetObj::Update() {
  // A rate of 30 gives a check every 1/30 s of physics time. Zero or a negative rate counts as 1,
  // which avoids dividing by zero.
  float period = 1.f / static_cast<float>(updateRate > 0 ? updateRate : 1);
  if (Time::fixedTime - prevUpdateTimer < period) return;
  prevUpdateTimer = Time::fixedTime;
  StateCheck();
}

// With several balls, the first one that calls the magnet changes the state to show, and the rest
// then pass through HandleBall without effect. If no ball qualifies any more during preparing, the
// magnet flies off without working once the full prearingDelay has passed.
void AutoMagnetObj::StateCheck() {
  bool qualified = false;
  for (Ball* ball : Object::FindObjectsOfType<Ball>()) {
    if (!ball->endlessCollisionDetect && !requestToMagnetByUser) continue;
    qualified = true;
    if (!HandleBall(*ball)) return;
  }
  if (qualified || currentState != enCurrentState::preparing) return;
  if (Time::fixedTime > preparingDelayTimer + prearingDelay) {
    currentState = enCurrentState::fade;
    StopRoutine(run_);
    run_ = StartRoutine(FlyOut());
  }
}

bool AutoMagnetObj::HandleBall(Ball& ball) {
  if (currentState == enCurrentState::preparing) {
    // Charging has to be over and no hold may be active; while disableAppear is set the magnet
    // goes on charging and the test is repeated at the next check.
    if (Time::fixedTime > preparingDelayTimer + ChargingTime() && !disableAppear) {
      currentState = enCurrentState::activative;
      StopRoutine(run_);
      run_ = StartRoutine(Work());
      PlayAutoMagnetSound("MagnetSnd");
    }
    return true;
  }
  if (currentState != enCurrentState::hide) return true;
  if (disableAppear) {
    // A held-off appearance is used up: the stuck ball starts counting its bounces again.
    ball.clearAllColissionPoints();
    disableAppear = false;
    return false;
  }
  Appear(ball);
  return true;
}

void AutoMagnetObj::Appear(Ball& ball) {
  if (PointEffector2D* e = point_effector.get()) e->forceMagnitude = AppearancePull();
  if (requestToMagnetByUser) {
    PlayAutoMagnetSound("NFF-vinyl-scratch");
    if (GameObject* group = BaseGroupObject.get()) group->transform().SetPosition(Vec3(MagnetStartScenePos));
    BasePosition = BasePositionFromStart;
  } else {
    ball.GenerateAverageCollisionPoint();
    Vec2 wall = ball.GetClosestWallDist();
    Vec3 point = CalculateMagnetPointInViewSpace(ball.AverageCollisionVector);
    BasePosition = Vec2(point.x, point.y) + wall * AppearedMagnetPosOffset;
  }
  // Leaving hide here, before the coroutine starts, keeps the next ball in the same StateCheck
  // from calling Appear again.
  currentState = enCurrentState::show;
  currentStateTimer = 0.f;
  StopRoutine(run_);
  run_ = StartRoutine(FlyIn());
}

CircleCollider2D* AutoMagnetObj::GetAreaCicre() const { return Circle2D.get(); }

float AutoMagnetObj::ChargingTime() const { return requestToMagnetByUser ? prearingDelay * 0.5f : prearingDelay; }

float AutoMagnetObj::AppearancePull() const { return requestToMagnetByUser ? -powerForcesApply : -kAutoPull; }

Vec3 AutoMagnetObj::CalculateMagnetPointInViewSpace(Vec2 v) const {
  Camera* camera = MainCamera ? MainCamera.get() : Camera::main();
  if (!camera) return Vec3(v);
  Vec3 h = MagnetSourceBounds.extents;
  Vec3 low = camera->ViewportToWorldPoint({0.f, 0.f, 0.f});
  Vec3 high = camera->ViewportToWorldPoint({1.f, 1.f, 0.f});
  float x = Mathf::Clamp(v.x, low.x + h.x, high.x - h.x);
  float top = high.y - h.y;
  // With a magnet half height of 1 and a view from 0 to 10, top is 9, and a bounce at 5 gives 9 +
  // (5 - 9) * 0.75 = 6.
  float y = top + (Mathf::Clamp(v.y, low.y + h.y, top) - top) * kAutoMagnetTopPull;
  return {x, y, 0.f};
}

Routine AutoMagnetObj::FlyIn() {
  if (auto* sprite = GetComponent<SpriteRenderer>()) sprite->SetEnabled(true);
  currentStateTimer = 0.f;
  while (currentStateTimer < 1.f) {
    // At the default speed of 0.8 the flight takes 1.25 s. The last step may carry the timer past
    // 1, and the clamp then lands the magnet exactly on BasePosition.
    currentStateTimer += Time::deltaTime * showStateAnimaSpeed;
    SetPosition(AutoMagnetBlend(HidingPlace(), Vec3(BasePosition), Mathf::Clamp01(currentStateTimer)));
    co_await NextFrame();
  }
  currentState = enCurrentState::preparing;
  preparingDelayTimer = Time::fixedTime;
  currentStateTimer = 0.f;
  // run_ moves on to the new coroutine so that StateCheck and HandleBall stop the charging
  // animation and not this finished flight.
  run_ = StartRoutine(Charging());
}

Routine AutoMagnetObj::Charging() {
  ShowStars(true);
  while (currentState == enCurrentState::preparing) {
    // The timer stays below 1 here, so the number passed stays below the sprite count: 8 sprites
    // at 0.5 give 4, and the highest is 7.
    for (const Ref<SwitchedSprite>& star : StarAnimaObjects)
      if (SwitchedSprite* s = star.get())
        s->callSwitch(static_cast<int>(static_cast<float>(s->GetSpriteCount()) * currentStateTimer));
    currentStateTimer += Time::deltaTime * PreparedStateAnimaSpeed;
    if (currentStateTimer >= 1.f) currentStateTimer = 0.f;
    co_await NextFrame();
  }
  ShowStars(false);
}

Routine AutoMagnetObj::Work() {
  // HandleBall stops Charging before it starts this coroutine, so the ShowStars(false) at
  // Charging's end is not reached and the stars are hidden here.
  ShowStars(false);
  SetWorking(true);
  RememberWaves();
  float endAlpha = 1.f;
  if (!SideWavesObjectStateEnd.empty() && SideWavesObjectStateEnd.front())
    if (auto* sprite = SideWavesObjectStateEnd.front()->GetComponent<SpriteRenderer>()) endAlpha = sprite->color.a;
  currentStateTimer = 0.f;
  while (currentStateTimer < 1.f) {
    // With the defaults the period lasts 20 s and holds 10 waves of 2 s. At a timer of 0.125,
    // cycles is 1.25 and phase is 0.25; an endAlpha of 0.2 at phase 0.5 gives an alpha of 0.6.
    currentStateTimer += Time::deltaTime * activeStateAnimaSpeed;
    float cycles = currentStateTimer * static_cast<float>(WorkedAnimaCuclesCount);
    float phase = cycles - std::floor(cycles);
    PoseWaves(phase, 1.f + (endAlpha - 1.f) * phase);
    // The period cannot end while the request stands. Once it is dropped the timer runs on from
    // where it is, so dropping it at 0.2 leaves 80% of the period.
    if (requestToMagnetByUser && currentStateTimer > kSummonedWorkWrap) currentStateTimer = 0.f;
    co_await NextFrame();
  }
  RestoreWaves();
  currentState = enCurrentState::fade;
  run_ = StartRoutine(FlyOut());
}

Routine AutoMagnetObj::FlyOut() {
  ShowStars(false);
  if (GameManager* driver = LevelObjects::Driver())
    if (GameObject* ballObject = driver->plBall.get())
      if (Ball* ball = ballObject->GetComponent<Ball>()) ball->clearAllColissionPoints();
  SetWorking(false);
  Vec3 from = transform().position();
  currentStateTimer = 0.f;
  while (currentStateTimer < 1.f) {
    currentStateTimer += Time::deltaTime * showStateAnimaSpeed;
    SetPosition(AutoMagnetBlend(from, HidingPlace(), Mathf::Clamp01(currentStateTimer)));
    co_await NextFrame();
  }
  currentState = enCurrentState::hide;
  // The sprite goes off before the jump to BasePosition, so the move is not seen. The next FlyIn
  // starts from HidingPlace whatever the resting position.
  if (auto* sprite = GetComponent<SpriteRenderer>()) sprite->SetEnabled(false);
  if (PointEffector2D* e = point_effector.get()) e->forceMagnitude = AppearancePull();
  SetPosition(Vec3(BasePosition));
}

void AutoMagnetObj::SetWorking(bool on) {
  if (PointEffector2D* e = Point2d.get()) e->SetEnabled(on);
  if (CircleCollider2D* c = Circle2D.get()) c->SetEnabled(on);
}

void AutoMagnetObj::ShowStars(bool shown) {
  for (const Ref<SwitchedSprite>& star : StarAnimaObjects)
    if (SwitchedSprite* s = star.get()) s->gameObject().SetActive(shown);
}

void AutoMagnetObj::RememberWaves() {
  waveStartPos_.clear();
  waveStartScale_.clear();
  for (const Ref<GameObject>& wave : SideWavesObjectStateStart) {
    // A missing wave still gets placeholder values, which keeps the saved lists in step with
    // SideWavesObjectStateStart by index.
    waveStartPos_.push_back(wave ? wave->transform().position() : Vec3{});
    waveStartScale_.push_back(wave ? wave->transform().localScale : Vec3{1.f, 1.f, 1.f});
    if (wave) wave->SetActive(true);
  }
}

// Blends each wave from its remembered pose to the end object of the same index; Awake switched
// the end objects off, and they serve as pose marks. A wave without an end stays put, and the
// sprite colour becomes white with the given alpha.
void AutoMagnetObj::PoseWaves(float phase, float alpha) {
  for (std::size_t i = 0; i < SideWavesObjectStateStart.size() && i < waveStartPos_.size(); ++i) {
    GameObject* wave = SideWavesObjectStateStart[i].get();
    GameObject* end = i < SideWavesObjectStateEnd.size() ? SideWavesObjectStateEnd[i].get() : nullptr;
    if (!wave || !end) continue;
    wave->transform().SetPosition(AutoMagnetBlend(waveStartPos_[i], end->transform().position(), phase));
    wave->transform().localScale = AutoMagnetBlend(waveStartScale_[i], end->transform().localScale, phase);
    if (auto* sprite = wave->GetComponent<SpriteRenderer>()) sprite->color = Color(1.f, 1.f, 1.f, alpha);
  }
}

// Without this the next RememberWaves would take the last blended pose as the start, and the waves
// would drift towards their ends with each period.
void AutoMagnetObj::RestoreWaves() {
  for (std::size_t i = 0; i < SideWavesObjectStateStart.size() && i < waveStartPos_.size(); ++i) {
    GameObject* wave = SideWavesObjectStateStart[i].get();
    if (!wave) continue;
    wave->SetActive(false);
    wave->transform().SetPosition(waveStartPos_[i]);
    wave->transform().localScale = waveStartScale_[i];
  }
}

Vec3 AutoMagnetObj::HidingPlace() const {
  GameObject* hiding = ChildAppearObj.get();
  return hiding ? hiding->transform().position() : Vec3(BasePositionFromStart);
}

void AutoMagnetObj::SetPosition(Vec3 p) { transform().SetPosition({p.x, p.y, 0.f}); }

void AutoMagnetObj::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("Point2d", Point2d);
  r.Field("point_effector", point_effector);
  r.Field("ChildAppearObj", ChildAppearObj);
  r.Field("StarAnimaObjects", StarAnimaObjects);
  r.Field("SideWavesObjectStateStart", SideWavesObjectStateStart);
  r.Field("SideWavesObjectStateEnd", SideWavesObjectStateEnd);
  r.Field("MainCamera", MainCamera);
  r.Field("AppearedMagnetPosOffset", AppearedMagnetPosOffset);
  r.Field("prearingDelay", prearingDelay);
  r.Field("PreparedStateAnimaSpeed", PreparedStateAnimaSpeed);
  r.Field("activeStateAnimaSpeed", activeStateAnimaSpeed);
  r.Field("showStateAnimaSpeed", showStateAnimaSpeed);
  r.Field("WorkedAnimaCuclesCount", WorkedAnimaCuclesCount);
  r.Field("powerForcesApply", powerForcesApply);
  r.Field("updateRate", updateRate);
  r.State("currentState", currentState);
  r.State("currentStateTimer", currentStateTimer);
  r.State("preparingDelayTimer", preparingDelayTimer);
  r.State("requestToMagnetByUser", requestToMagnetByUser);
  r.State("BaseGroupObject", BaseGroupObject);
  r.State("MagnetStartScenePos", MagnetStartScenePos);
  r.State("BasePositionFromStart", BasePositionFromStart);
  r.State("BasePosition", BasePosition);
  r.State("Circle2D", Circle2D);
  r.State("MagnetBoundsCol", MagnetBoundsCol);
  r.State("prevUpdateTimer", prevUpdateTimer);
}

void AutoMagnetObj::Describe(ClassBuilder& t) {
  t.StaticMethod("DisableAppear", &AutoMagnetObj::DisableAppear)
      .StaticMethod("DisableAppearByTimer", &AutoMagnetObj::DisableAppearByTimer)
      .Summary(
          "The automatic magnet: flies in to free a ball stuck in an endless bounce, charges, pulls "
          "with its waves and flies back; the electrofor summons it at home with a stronger pull.");
}
