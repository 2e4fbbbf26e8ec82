/*
 * Serves two roles that IsMouseCallbacksRegistred tells apart. Until callbacks are registered,
 * trigger events set isEnablePlacing and presses do nothing; afterwards trigger events are ignored
 * and presses and releases go to the callbacks. In both roles the collider given to
 * SetIgnoreCollision is kept out of physics contact, and Update renews that.
 */
#include "game/mechanisms/MoverPlaceHelper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"

HOLESHOT_COMPONENT(MoverPlaceHelper);

namespace {
constexpr int kPlaceHelpersLayer = 12;
constexpr int kTooltipsLayer = 16;
}  // namespace

void MoverPlaceHelper::SetIgnoreCollision(Collider2D* other) {
  OtherCollider = other;
  IgnoreOther();
}

void MoverPlaceHelper::IgnoreOther() {
  Collider2D* other = OtherCollider.get();
  if (!other) return;
  // This runs every frame, so pairs that are already ignored are left as they are.
  for (Collider2D* own : gameObject().GetComponents<Collider2D>())
    if (!Physics2D::GetIgnoreCollision(own, other)) Physics2D::IgnoreCollision(own, other);
}

void MoverPlaceHelper::ChangePlaceState(bool placeState) {
  // The placing flag is not reset here, and the object's active state is left to the caller.
  for (Collider2D* own : gameObject().GetComponents<Collider2D>()) own->SetEnabled(placeState);
}

void MoverPlaceHelper::RegisterMouseDownCallbacks(OnMouseActionSignal mouseDown, OnMouseActionSignal mouseUp) {
  // Both roles can come from one prefab, so the touch layer is set here and not expected from the
  // prefab.
  gameObject().layer = kTouchTargetLayer;
  onMouseDownActionSignal = std::move(mouseDown);
  onMouseUpActionSignal = std::move(mouseUp);
  IsMouseCallbacksRegistred = true;
}

void MoverPlaceHelper::Update() { IgnoreOther(); }

void MoverPlaceHelper::OnMouseDown() {
  // Calling an empty std::function throws, so a role registered with just one of the two callbacks
  // needs this test.
  if (IsMouseCallbacksRegistred && onMouseDownActionSignal) onMouseDownActionSignal();
}

void MoverPlaceHelper::OnMouseUp() {
  if (IsMouseCallbacksRegistred && onMouseUpActionSignal) onMouseUpActionSignal();
}

bool MoverPlaceHelper::Blocks(const Collider2D& other) const {
  // The snail lies over its own test area, so without this line no spot would count as free.
  if (&other == OtherCollider.get()) return false;
  if (other.CompareTag("Placefield") || other.CompareTag("Tooltips")) return false;
  int layer = other.gameObject().layer;
  return layer != kTooltipsLayer && layer != kPlaceHelpersLayer;
}

void MoverPlaceHelper::OnTriggerEnter2D(Collider2D& other) {
  if (!IsMouseCallbacksRegistred && Blocks(other)) isEnablePlacing = false;
}

void MoverPlaceHelper::OnTriggerExit2D(Collider2D& other) {
  if (!IsMouseCallbacksRegistred && Blocks(other)) isEnablePlacing = true;
}

void MoverPlaceHelper::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.State("OtherCollider", OtherCollider);
  r.State("isEnablePlacing", isEnablePlacing);
  r.State("IsMouseCallbacksRegistred", IsMouseCallbacksRegistred);
}

void MoverPlaceHelper::Describe(ClassBuilder& t) {
  t.Method("ChangePlaceState", &MoverPlaceHelper::ChangePlaceState)
      .Method("IsEnablePlacing", &MoverPlaceHelper::IsEnablePlacing)
      .Summary("A snail's place test under the carried snail, or its larger touch target.");
}
