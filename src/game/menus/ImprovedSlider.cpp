/*
 * Turns a pointer entering and leaving a slider into a press and a run of drags. Awake hooks the
 * slider's events; entering sends a press and a first drag, then starts a routine that sends one
 * drag per frame until the pointer leaves. They all share SharedEvent, so CapturePointer has to
 * refresh it before it is sent.
 */
#include "game/menus/ImprovedSlider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/Slider.h"

HOLESHOT_COMPONENT(ImprovedSlider);

void ImprovedSlider::Awake() {
  if (!SliderUi) SliderUi = Ref<Slider>(GetComponent<Slider>());
  if (!SliderUi) return;
  // The listeners test this reference before calling, in case the component is gone when the
  // slider fires.
  Ref<ImprovedSlider> self(this);
  SliderUi->onPointerEnter.AddListener([self] {
    if (self) self->OnPointerEnter();
  });
  SliderUi->onPointerExit.AddListener([self] {
    if (self) self->OnPointerExit();
  });
}

void ImprovedSlider::CapturePointer() {
  Vec2 position = Input::touchCount() > 0 ? Input::GetTouch(0).position : Input::mousePosition();
  // The delta needs the old position, so it is taken before the new one is stored: from x 100 to
  // 130 it is 30.
  SharedEvent.delta = position - SharedEvent.position;
  SharedEvent.position = position;
}

void ImprovedSlider::OnPointerEnter() {
  if (!SliderUi) return;
  CapturePointer();
  SharedEvent.pressPosition = SharedEvent.position;
  SliderUi->OnPointerDown(SharedEvent);
  SliderUi->OnDrag(SharedEvent);
  SetFollowing(true);
}

void ImprovedSlider::OnPointerExit() {
  if (SliderUi) {
    CapturePointer();
    SliderUi->OnDrag(SharedEvent);
  }
  SetFollowing(false);
}

void ImprovedSlider::SetFollowing(bool follow) {
  // Stopping the earlier routine first keeps two followers from running at once when enter arrives
  // twice.
  StopRoutine(follow_);
  // Set before the routine starts, because its loop runs only while this is true.
  isOverState = follow;
  if (follow && gameObject().activeInHierarchy()) follow_ = StartRoutine(FollowPointer());
}

Routine ImprovedSlider::FollowPointer() {
  while (isOverState && SliderUi) {
    CapturePointer();
    SliderUi->OnDrag(SharedEvent);
    co_await NextFrame();
  }
}

void ImprovedSlider::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("SliderUi", SliderUi);
  r.State("isOverState", isOverState);
}

void ImprovedSlider::Describe(ClassBuilder& t) {
  t.Method("OnPointerEnter", &ImprovedSlider::OnPointerEnter)
      .Method("OnPointerExit", &ImprovedSlider::OnPointerExit)
      .Method("SetFollowing", &ImprovedSlider::SetFollowing)
      .Summary("A slider whose handle follows a finger that slides onto the bar.");
}
