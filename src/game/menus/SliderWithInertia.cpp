/*
 * Makes one slider trail another. Awake finds the source slider and forwards its drags; each
 * Update eases prevInertiaVal towards the source's value and writes the result to the other
 * slider. Since prevInertiaVal carries over between calls, an extra call of inertiafunc in a frame
 * moves the follower further.
 */
#include "game/menus/SliderWithInertia.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/Slider.h"

HOLESHOT_COMPONENT(SliderWithInertia);

void SliderWithInertia::Awake() {
  if (!currntSliderRef) currntSliderRef = Ref<Slider>(GetComponent<Slider>());
  if (!currntSliderRef) return;
  // Drags on this slider are the other's drags too.
  currntSliderRef->onDrag.AddListener([other = &otherSliderRef] {
    // The lambda holds a pointer to the field, not a copy, so a slider assigned after Awake is
    // used too.
    if (!*other) return;
    PointerEventData e;
    e.position = Input::touchCount() > 0 ? Input::GetTouch(0).position : Input::mousePosition();
    (*other)->OnDrag(e);
  });
}

float SliderWithInertia::inertiafunc(float val) {
  // With inertia 0.95 and a frame of 0.02 s, a gap of 1 shrinks by 0.019.
  prevInertiaVal += (val - prevInertiaVal) * inertia * Time::deltaTime;
  return prevInertiaVal;
}

void SliderWithInertia::Update() {
  if (!currntSliderRef) return;
  float value = inertiafunc(currntSliderRef->value);
  if (otherSliderRef) otherSliderRef->SetValue(value);
}

void SliderWithInertia::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("inertia", inertia);
  r.Field("otherSliderRef", otherSliderRef);
  r.Field("currntSliderRef", currntSliderRef);
  r.State("prevInertiaVal", prevInertiaVal);
}

void SliderWithInertia::Describe(ClassBuilder& t) {
  t.Method("inertiafunc", &SliderWithInertia::inertiafunc).Summary("Another slider follows this one smoothly.");
}
