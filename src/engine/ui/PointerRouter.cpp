/*
 * Turns one pointer sample per frame into widget events. Route reads the mouse or the tracked
 * finger, updates the hover, then starts, moves or ends a press, and last stores the position that
 * the next frame's delta is measured from. The press and drag targets are held separately, since a
 * button inside a draggable list gives two different ones. Stored targets pass through Live before
 * they get an event, because an earlier handler may have switched them off.
 */
#include "engine/ui/PointerRouter.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UILayout.h"

namespace {
/// The target while it can still take events (it may have been switched off by an earlier event).
PointerTarget* Live(const Ref<PointerTarget>& ref) {
  PointerTarget* t = ref.get();
  return t && t->isActiveAndEnabled() ? t : nullptr;
}

PointerTarget* HandlerAt(const UILayout& layout, Vec2 p) {
  const UIElement* e = layout.Hit(p);
  return e ? UILayout::HandlerOf(e->object) : nullptr;
}
}  // namespace

PointerRouter::Sample PointerRouter::Read() {
  if (Input::touchMode) return ReadTouch();
  Sample s;
  s.present = true;
  s.position = Input::mousePosition();
  s.down = Input::GetMouseButtonDown(0);
  s.up = Input::GetMouseButtonUp(0);
  return s;
}

PointerRouter::Sample PointerRouter::ReadTouch() {
  Sample s;
  const auto& touches = Input::touches();
  std::vector<int> fingers;
  for (const Touch& t : touches) fingers.push_back(t.fingerId);
  // Once a finger has started a press, other touches are ignored until Release resets finger_.
  if (finger_ >= 0) {
    auto it = std::find_if(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == finger_; });
    // The tracked finger is gone without a final phase. Reporting a cancelled release at its last
    // position ends the press without a click.
    if (it == touches.end()) {
      s.up = s.canceled = true;
      s.position = lastPosition_;
    } else {
      s.present = true;
      s.position = it->position;
      s.up = it->phase == TouchPhase::Ended || it->phase == TouchPhase::Canceled;
      s.canceled = it->phase == TouchPhase::Canceled;
    }
  } else if (!touches.empty()) {
    const Touch& t = touches.front();
    // Comparing with the previous frame's fingers keeps an ending touch that was already down from
    // being taken for a new tap.
    bool newFinger = std::find(lastFingers_.begin(), lastFingers_.end(), t.fingerId) == lastFingers_.end();
    s.present = true;
    s.position = t.position;
    // A finger that came and went within one frame is a tap.
    s.down = t.phase == TouchPhase::Began || (newFinger && t.phase == TouchPhase::Ended);
    s.up = s.down && t.phase == TouchPhase::Ended;
    if (s.down) finger_ = t.fingerId;
  }
  lastFingers_ = std::move(fingers);
  return s;
}

PointerEventData PointerRouter::Event(Vec2 position) const {
  return {position, position - lastPosition_, pressPosition_};
}

void PointerRouter::Route(const UILayout& layout) {
  // Cleared at the start of a later frame rather than in Release, so the flag still holds for code
  // that runs after Route in the release frame.
  if (!pressing_) Input::pointerCapturedByUI = false;
  Sample s = Read();
  // A new touch may land far from the last known position; starting from its own position makes
  // the first delta zero.
  if (s.down && !pressing_) lastPosition_ = s.position;
  Hover(s.present ? HandlerAt(layout, s.position) : nullptr, s.position);
  if (s.down && !pressing_)
    Press(layout, s.position);
  else if (pressing_)
    Move(s.position);
  // Checked apart from the branches above, so a tap that begins and ends in one frame gets both
  // its press and its release.
  if (s.up && pressing_) Release(layout, s.position, s.canceled);
  // A lifted finger hovers over nothing.
  if (Input::touchMode && s.up) Hover(nullptr, s.position);
  if (!Input::touchMode) Wheel(layout, s.position);
  lastPosition_ = s.position;
}

void PointerRouter::Wheel(const UILayout& layout, Vec2 position) {
  Vec2 lines = Input::mouseScrollDelta();
  if (lines.y == 0.f) return;
  // The nearest scroll view around the element under the mouse, within its canvas.
  const UIElement* hit = layout.Hit(position);
  for (GameObject* g = hit ? hit->object : nullptr; g; g = g->parent()) {
    for (ScrollRect* view : g->GetComponents<ScrollRect>())
      if (view->isActiveAndEnabled()) {
        view->OnScroll(lines);
        return;
      }
    // Checked after the object's own scroll views, so a view on the canvas object itself can still
    // scroll.
    if (g->GetComponent<Canvas>()) return;
  }
}

void PointerRouter::Hover(PointerTarget* target, Vec2 position) {
  PointerTarget* old = Live(hover_);
  if (old == target) return;
  // Stored before the events are sent, so the check below notices when the exit handler has
  // switched the new target off and skips its enter event.
  hover_ = target;
  if (old) old->OnPointerExit(Event(position));
  if (target && Live(hover_)) target->OnPointerEnter(Event(position));
}

void PointerRouter::Press(const UILayout& layout, Vec2 position) {
  const UIElement* hit = layout.Hit(position);
  PointerTarget* handler = hit ? UILayout::HandlerOf(hit->object) : nullptr;
  PointerTarget* dragger = hit ? UILayout::DragHandlerOf(hit->object) : nullptr;
  pressing_ = true;
  dragging_ = false;
  pressPosition_ = position;
  press_ = handler;
  drag_ = dragger;
  // Targets that are not interactive still get their events but leave the pointer to the world.
  if ((handler && handler->IsInteractive()) || (dragger && dragger->IsInteractive())) Input::pointerCapturedByUI = true;

  // A press anywhere but on the field being edited ends its edit.
  if (InputField* field = InputField::focused(); field && field != handler) field->DeactivateInputField();
  if (PointerTarget* t = Live(press_)) t->OnPointerDown(Event(position));
  // A target without a threshold starts its drag within the press itself, after OnPointerDown.
  if (PointerTarget* d = Live(drag_); d && !d->UsesDragThreshold()) BeginDrag(position);
}

void PointerRouter::Move(Vec2 position) {
  PointerTarget* d = Live(drag_);
  // Distance is measured from where the press began, so slow movement adds up: at 4 pixels a frame
  // in one direction, the drag starts on the third frame, at 12.
  if (d && !dragging_ && Vec2::Distance(position, pressPosition_) >= kDragThreshold) BeginDrag(position);
  if (dragging_ && position != lastPosition_)
    if (PointerTarget* t = Live(drag_)) t->OnDrag(Event(position));
}

void PointerRouter::BeginDrag(Vec2 position) {
  dragging_ = true;
  PointerTarget* d = Live(drag_);
  // The drag takes the press over: a button under a dragged list does not click.
  if (PointerTarget* p = Live(press_); p && p != d) {
    p->OnPointerUp(Event(position));
    // With press_ cleared, Release sends neither a second up event nor a click. A target that
    // takes both the press and the drag keeps press_ and can still be clicked.
    press_ = nullptr;
  }
  if (d) d->OnBeginDrag(Event(position));
}

void PointerRouter::Release(const UILayout& layout, Vec2 position, bool canceled) {
  if (PointerTarget* p = Live(press_)) {
    p->OnPointerUp(Event(position));
    // A click needs a release that was not cancelled, a target still enabled after its up event,
    // and the same target under the pointer.
    if (!canceled && Live(press_) && HandlerAt(layout, position) == p) p->OnPointerClick(Event(position));
  }
  if (dragging_)
    if (PointerTarget* d = Live(drag_)) d->OnEndDrag(Event(position));
  pressing_ = dragging_ = false;
  press_ = nullptr;
  drag_ = nullptr;
  // Lets ReadTouch pick up a new finger.
  finger_ = -1;
}
