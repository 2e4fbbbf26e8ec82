/*
 * Turns raw touches or the mouse into one pointer position and movement, plus tap, zoom and
 * vertical listing values for other code to read. Each Update reads the touches first, then
 * chooses the pointer source by useSensoredTouch, and last derives the listing from the gesture
 * fields that the touch pass has just set. A separate timed lock freezes the listing, and a
 * timestamp records when another action last took place.
 */
#include "game/ball/Touchable.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Reflector.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "game/level/GameManager.h"
#include "game/level/LevelObjects.h"

HOLESHOT_COMPONENT(Touchable);

namespace {
constexpr float kListingThreshold = 0.1f;  // fraction of the screen height
constexpr float kLongLock = 2.f;
constexpr float kShortLock = 0.01f;
constexpr float kBusySeconds = 2.f;
constexpr float kTouchFarAway = 1000.f;
const Vec2 kNoPoint{1000.f, 1000.f};  // a point that no prop accepts

// Moved is left out, so a dragging finger is never newly selected; it keeps the selection it
// gained when it went down or rested.
bool Pressed(TouchPhase p) { return p == TouchPhase::Began || p == TouchPhase::Stationary; }
float ScreenHeight() { return static_cast<float>(Screen::height); }
}  // namespace

Touchable* Touchable::instance() { return LevelObjects::Reader(); }

void Touchable::Start() {
  cam = GameObject::FindWithTag("MainCamera");
  // The scene decides how pointer events arrive: a mouse also drives a touch scene as finger 0.
  Input::touchMode = useSensoredTouch;
  // A mouse reports no pressure, so the value starts at 1; ReadTouches replaces it only while a
  // touch is selected.
  if (!useSensoredTouch) pressure = 1.f;
}

void Touchable::Update() {
  ReadTouches();
  if (useSensoredTouch) {
    SelectedTouchPoint = PriorityPointerPoint;
  } else {
    Vec2 mouse = Input::mousePosition();
    SelectedTouchPoint = mouse;
    // PrevMousePosDelta holds the previous mouse position, not a difference, so it must be
    // overwritten only after the subtraction.
    PriorityPointerDelta = mouse - PrevMousePosDelta;
    PrevMousePosDelta = mouse;
  }
  UpdateListing();
}

void Touchable::ReadTouches() {
  onetap = false;
  const auto& touches = Input::touches();
  const int count = static_cast<int>(touches.size());
  // One lifted finger ends the whole gesture, even if others stay down. This pass runs first so
  // that a finger still pressed can be selected again below in the same frame.
  for (const Touch& t : touches) {
    if (t.phase != TouchPhase::Ended) continue;
    InnerselectedTouch = -1;
    initalHorisontalScroll = -1.f;
    is_zooming_process = false;
    is_zooming = false;
  }
  float best = 0.f;
  for (int i = 0; i < count; ++i) {
    const Touch& t = touches[i];
    if (Pressed(t.phase)) {
      // The hardest press wins. The comparison is strict, so equal pressures keep the lower index
      // and a touch with pressure 0 is not selected.
      if (t.pressure > best) {
        InnerselectedTouch = i;
        best = t.pressure;
        if (t.tapCount != 0) onetap = true;
      }
      innerTouchStartPoint = t.position;
      // The value -1 means no listing gesture. A finger that goes down or rests clears it, so the
      // next two-finger movement sets a new starting height.
      initalHorisontalScroll = -1.f;
    } else if (t.phase == TouchPhase::Moved) {
      if (count == 2) {
        // With two touches the pair is read once per frame, when the second entry is the one
        // moving.
        if (i == 1) ReadTwoFingers(touches[0], touches[1]);
      } else {
        if (count == 1) SelTouchStartPoint = innerTouchStartPoint;
        PriorityPointerDelta = t.deltaPosition;
      }
    }
  }
  // A cancelled touch leaves the list without an Ended phase: its index would point past the end.
  if (InnerselectedTouch >= count) InnerselectedTouch = -1;
  // The selection outlives the frame it was made in, so a finger that now only moves still updates
  // the pointer position.
  if (InnerselectedTouch != -1) {
    PriorityPointerPoint = touches[InnerselectedTouch].position;
    pressure = best;
  }
}

// Measures both gestures as fractions of the screen height, using only the vertical positions.
// Fingers at 300 and 900 on a screen 1200 high give a zoom of 600 / 1200 = 0.5 and a middle of
// 0.5.
void Touchable::ReadTwoFingers(const Touch& first, const Touch& second) {
  float y0 = first.position.y;
  float y1 = second.position.y;
  float gap = std::fabs(y0 - y1);
  zoom = Mathf::Approximately(gap, 0.f) ? 0.f : gap / ScreenHeight();
  if (!is_zooming_process) {
    is_zooming_process = true;
    initalzoom = zoom;
  }
  // Compared with the gap at the start of the gesture, not with the last frame. Once set, the flag
  // stays until a touch ends, even if the fingers return to their first gap.
  if (std::fabs(zoom - initalzoom) > zoom_threshold) is_zooming = true;
  float middle = (y0 + y1) * 0.5f / ScreenHeight();
  if (Mathf::Approximately(initalHorisontalScroll, -1.f)) {
    initalHorisontalScroll = middle;
    // The current height starts here too: a value left from before the gesture would read as a jump.
    currentHorisontalScroll = middle;
  } else {
    currentHorisontalScroll = middle;
  }
}

void Touchable::UpdateListing() {
  bool gesture = !Mathf::Approximately(initalHorisontalScroll, -1.f);
  if (!disablefreeActions && gesture) {
    float d = currentHorisontalScroll - initalHorisontalScroll;
    if (std::fabs(d) > kListingThreshold) verticalListing = d;
  }
  // Outside the lock check on purpose of order: a finished gesture clears the value even while
  // free actions are disabled.
  if (!gesture) verticalListing = 0.f;
}

bool Touchable::PlaceKey() const { return useSensoredTouch ? onetap : Input::GetMouseButton(0); }

bool Touchable::isTouchHandled() const { return !useSensoredTouch || InnerselectedTouch != -1; }

Vec2 Touchable::GetCursorPos() const { return useSensoredTouch ? PriorityPointerPoint : Input::mousePosition(); }

// Picks the pressed touch nearest to ClosestPoint. Distances are measured in world space when a
// converter is set, so ClosestPoint must be in that space, but the returned position is in screen
// coordinates.
Vec2 Touchable::GetCursorPosClosest(Vec2 ClosestPoint) const {
  // With the button up, the far-off point keeps a prop from taking the resting mouse as a press.
  if (!useSensoredTouch) return Input::GetMouseButton(0) ? Input::mousePosition() : kNoPoint;
  float bestDistance = kTouchFarAway;
  const Touch* closest = nullptr;
  for (const Touch& t : Input::touches()) {
    if (!Pressed(t.phase)) continue;
    Vec2 world = Input::screenToWorld ? Input::screenToWorld(t.position) : t.position;
    float d = Vec2::Distance(world, ClosestPoint);
    if (d < bestDistance) {
      bestDistance = d;
      closest = &t;
    }
  }
  // With no pressed touch nearer than 1000 units, the result falls back to the selected pointer's
  // last position.
  return closest ? closest->position : PriorityPointerPoint;
}

void Touchable::DisableFreeActions(bool cororoutine) {
  // A running lock is neither extended nor restarted: a request for 2 seconds made during a 0.01
  // second lock is dropped.
  if (lock_.IsRunning()) return;
  lock_ = StartRoutine(FreeActionsLock(cororoutine ? kLongLock : kShortLock));
}

Routine Touchable::FreeActionsLock(float seconds) {
  disablefreeActions = true;
  co_await Seconds(seconds);
  disablefreeActions = false;
}

void Touchable::OtherActionEvent() { otherActionEventTimer = Time::time; }

// An event at time 10 reports true until just before 12; at exactly 12 the strict comparison gives
// false.
bool Touchable::ISAnyOtherAction() const { return Time::time - otherActionEventTimer < kBusySeconds; }

void Touchable::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("useSensoredTouch", useSensoredTouch);
  r.Field("zoom_threshold", zoom_threshold);
  r.State("cam", cam);
  r.State("onetap", onetap);
  r.State("InnerselectedTouch", InnerselectedTouch);
  r.State("PriorityPointerPoint", PriorityPointerPoint);
  r.State("PriorityPointerDelta", PriorityPointerDelta);
  r.State("PrevMousePosDelta", PrevMousePosDelta);
  r.State("innerTouchStartPoint", innerTouchStartPoint);
  r.State("SelTouchStartPoint", SelTouchStartPoint);
  r.State("SelectedTouchPoint", SelectedTouchPoint);
  r.State("initalHorisontalScroll", initalHorisontalScroll);
  r.State("currentHorisontalScroll", currentHorisontalScroll);
  r.State("verticalListing", verticalListing);
  r.State("initalzoom", initalzoom);
  r.State("zoom", zoom);
  r.State("is_zooming_process", is_zooming_process);
  r.State("is_zooming", is_zooming);
  r.State("pressure", pressure);
  r.State("disablefreeActions", disablefreeActions);
  r.State("otherActionEventTimer", otherActionEventTimer);
  r.State("sceneResolutionDeltaCoeff", sceneResolutionDeltaCoeff);
  // The properties from here on have empty setters, so a value written through them is ignored.
  r.Property<Vec2>(
      "touchPos", [this] { return touchPos(); }, [](Vec2) {});
  r.Property<Vec2>(
      "touchDelta", [this] { return touchDelta(); }, [](Vec2) {});
  r.Property<Vec2>(
      "TouchMoveStartVector", [this] { return SelTouchStartPoint; }, [](Vec2) {});
  r.Property<float>(
      "VerticalListing", [this] { return verticalListing; }, [](float) {});
  r.Property<float>(
      "Zoom", [this] { return zoom; }, [](float) {});
  r.Property<float>(
      "Zoom_threshold", [this] { return zoom_threshold; }, [](float) {});
  r.Property<float>(
      "Pressure", [this] { return pressure; }, [](float) {});
  r.Property<bool>(
      "Is_zooming", [this] { return is_zooming; }, [](bool) {});
  r.Property<float>(
      "SceneResolutionDeltaCoeff", [this] { return sceneResolutionDeltaCoeff; }, [](float) {});
  r.Property<bool>(
      "PlaceKey", [this] { return PlaceKey(); }, [](bool) {});
}

void Touchable::Describe(ClassBuilder& t) {
  t.Method("isTouchHandled", &Touchable::isTouchHandled)
      .Method("GetCursorPos", &Touchable::GetCursorPos)
      .Method("GetCursorPosClosest", &Touchable::GetCursorPosClosest)
      .Method("DisableFreeActions", &Touchable::DisableFreeActions)
      .Method("OtherActionEvent", &Touchable::OtherActionEvent)
      .Method("ISAnyOtherAction", &Touchable::ISAnyOtherAction)
      .StaticProperty<Ref<Touchable>>(
          "instance", [] { return Ref<Touchable>(Touchable::instance()); }, [](const Ref<Touchable>&) {})
      .Summary("The game's single input reader: pointer position and movement, tap, listing and zoom gestures.");
}
