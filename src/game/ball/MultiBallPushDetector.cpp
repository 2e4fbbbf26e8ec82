#include "game/ball/MultiBallPushDetector.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Reflector.h"
#include "engine/core/RunStatics.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"

HOLESHOT_COMPONENT(MultiBallPushDetector);
HOLESHOT_RUN_STATICS(MultiBallPushDetector);

namespace {
constexpr float kRayLength = 1000.f;
constexpr float kSmoothing = 0.85f;

bool CountsAsPile(const Collider2D& collider) {
  // Props that stand in every column above the catapult are no pile.
  return !collider.CompareTag("AutoMagnet") && !collider.CompareTag("PyramidGround") && !collider.CompareTag("Columns");
}
}  // namespace

void MultiBallPushDetector::ResetForNewRun() {
  to_interactable_otherShow = InteractableItem{};
  to_interactable_otherHide = InteractableItem{};
}

void MultiBallPushDetector::SubScribe(InteractableItem CallBackShow, InteractableItem CallBackHide) {
  to_interactable_otherShow = std::move(CallBackShow);
  to_interactable_otherHide = std::move(CallBackHide);
}

void MultiBallPushDetector::Start() {
  GameObject* start = StartAreaObject.get();
  if (!start) {
    Log::Warning("MultiBallPushDetector: no StartAreaObject, the next ball is never launched early");
    return;
  }
  if (auto* area = start->GetComponent<BoxCollider2D>()) {
    StartAreaBounds = area->bounds();
    area->SetEnabled(false);
  }
  if (GameObject* up = UpAreaObject.get())
    maxRayAreaBound = up->transform().position().y - start->transform().position().y;
  if (!(check_resolution > 0.f))
    Log::Warning("MultiBallPushDetector: check_resolution must be above 0, the start area is not sampled");
}

bool MultiBallPushDetector::RayBlocked(float t) const {
  // Only hits nearer than the top of the area count, so the ray need not reach further: a short
  // ray leaves most of the level's fixtures out of the search.
  const float reach = std::min(kRayLength, maxRayAreaBound);
  if (!(reach > 0.f)) return false;
  Vec2 origin{Mathf::Lerp(StartAreaBounds.min().x, StartAreaBounds.max().x, t),
              StartAreaObject->transform().position().y};
  // Triggers are reach and areas (the ball's press area, a hole's mouth), never a pile.
  RaycastHit2D hit =
      Physics2D::Raycast(origin, Vec2::up(), reach, Physics2D::DefaultRaycastLayers, false, CountsAsPile);
  return hit && hit.distance < maxRayAreaBound;
}

float MultiBallPushDetector::BlockedShare() const {
  // A step of zero (or less) would never reach the end of the area.
  if (!StartAreaObject || !(check_resolution > 0.f)) return 0.f;
  int blocked = 0;
  for (int k = 0; static_cast<float>(k) * check_resolution < 1.f; ++k)
    if (RayBlocked(static_cast<float>(k) * check_resolution)) ++blocked;
  return static_cast<float>(blocked) * check_resolution;
}

bool MultiBallPushDetector::DoCheckForMultiPushPossible() {
  prevInertiaVal += Time::deltaTime * (BlockedShare() - prevInertiaVal) * kSmoothing;
  if (prevInertiaVal >= check_threshold) {
    to_interactable_otherShow.Raise();
    if (InitalStart) {
      prevInertiaVal = 1.f;
      InitalStart = false;
    }
    return true;
  }
  to_interactable_otherHide.Raise();
  return false;
}

void MultiBallPushDetector::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("StartAreaObject", StartAreaObject);
  r.Field("UpAreaObject", UpAreaObject);
  r.Field("check_resolution", check_resolution);
  r.Field("check_threshold", check_threshold);
  r.State("maxRayAreaBound", maxRayAreaBound);
  r.State("prevInertiaVal", prevInertiaVal);
  r.State("InitalStart", InitalStart);
}

void MultiBallPushDetector::Describe(ClassBuilder& t) {
  t.Method("DoCheckForMultiPushPossible", &MultiBallPushDetector::DoCheckForMultiPushPossible)
      .Method("BlockedShare", &MultiBallPushDetector::BlockedShare)
      .Summary("Lets the next ball be launched early once the pile of small balls covers the start area.");
}
