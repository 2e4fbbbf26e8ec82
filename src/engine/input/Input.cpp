/*
 * Gathers input events in a queue and turns them, once a frame, into the state that the getters
 * read. The Queue functions only store; BeginFrame clears what lasts a single frame, shows the
 * events to the frameInput hook and then applies them in order. An event is therefore invisible to
 * the getters until the next BeginFrame. Scripted touches bypass the queue and replace the finger
 * list last.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace {
bool KeyListed(const std::set<std::string>& keys, std::string_view key) {
  return !keys.empty() && keys.contains(std::string(key));
}
}  // namespace

Input::InputState& Input::State() {
  // Built on the first call, so use during static initialisation does not depend on the order of
  // source files.
  static InputState state;
  return state;
}

const Touch& Input::GetTouch(int index) {
  // Stands in for an index out of range. Its phase reads Began, so callers need touchCount() to
  // tell it from a real touch.
  static const Touch none;
  auto& t = State().touches;
  return index >= 0 && index < static_cast<int>(t.size()) ? t[index] : none;
}

bool Input::GetMouseButton(int b) { return b >= 0 && b < 3 && State().held[b]; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < 3 && State().pressed[b]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < 3 && State().released[b]; }
// The game asks for keys by name many times a frame, and in most frames none is held or pressed:
// an empty set answers without a string made for the look-up.
bool Input::GetKey(std::string_view k) { return KeyListed(State().keys, k); }
bool Input::GetKeyDown(std::string_view k) { return KeyListed(State().keysDown, k); }
bool Input::GetKeyUp(std::string_view k) { return KeyListed(State().keysUp, k); }

void Input::QueuePointer(PointerAction action, Vec2 screen, int button) {
  if (touchMode) {
    // The pointer becomes finger 0 at full pressure, whichever button was given.
    QueueFinger(0, action, screen, 1.f);
    return;
  }
  Queue({InputEvent::Kind::Pointer, action, screen, button, 1.f, {}, false});
}

void Input::QueueFinger(int fingerId, PointerAction action, Vec2 screen, float pressure) {
  Queue({InputEvent::Kind::Finger, action, screen, fingerId, pressure, {}, false});
}

void Input::QueueTouches(std::vector<Touch> touches) {
  // A flag of its own, because an empty list counts too: it removes all touches next frame.
  State().scriptedTouches = true;
  State().nextTouches = std::move(touches);
}

void Input::QueueKey(std::string key, bool down) {
  Queue({InputEvent::Kind::Key, PointerAction::Down, {}, 0, 1.f, std::move(key), down});
}

void Input::QueueText(std::string utf8) {
  Queue({InputEvent::Kind::Text, PointerAction::Down, {}, 0, 1.f, std::move(utf8), false});
}

void Input::QueueScroll(Vec2 lines) {
  Queue({InputEvent::Kind::Scroll, PointerAction::Move, lines, 0, 1.f, {}, false});
}

void Input::Queue(InputEvent event) { State().queue.push_back(std::move(event)); }

void Input::ApplyFinger(InputState& s, const InputEvent& e, std::vector<int>& touchedThisFrame) {
  auto it = std::find_if(s.touches.begin(), s.touches.end(), [&](const Touch& t) { return t.fingerId == e.id; });
  touchedThisFrame.push_back(e.id);
  switch (e.action) {
    case PointerAction::Down: {
      Touch t;
      t.fingerId = e.id;
      t.phase = TouchPhase::Began;
      t.position = e.position;
      t.pressure = e.pressure;
      t.tapCount = 1;
      // A second Down for a finger still listed restarts its touch in place, so the id is not
      // listed twice.
      if (it != s.touches.end())
        *it = t;
      else
        s.touches.push_back(t);
      break;
    }
    case PointerAction::Move:
      if (it == s.touches.end()) break;
      // Several moves in one frame add up: from x 10 to 13 to 18 gives a delta of 8.
      it->deltaPosition += e.position - it->position;
      it->position = e.position;
      it->pressure = e.pressure;
      // A finger that lands and moves within one frame stays Began, so its start is not hidden
      // from game code.
      if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
      break;
    case PointerAction::Up:
      if (it == s.touches.end()) break;
      it->deltaPosition += e.position - it->position;
      it->position = e.position;
      // The touch stays listed for this frame so that the lift can be read; the next BeginFrame
      // erases it.
      it->phase = TouchPhase::Ended;
      break;
  }
}

void Input::BeginFrame() {
  InputState& s = State();
  // Fingers lifted last frame are gone; the others are stationary until they move.
  std::erase_if(s.touches,
                [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (Touch& t : s.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  for (int b = 0; b < 3; ++b) s.pressed[b] = s.released[b] = false;
  s.keysDown.clear();
  s.keysUp.clear();
  s.text.clear();
  s.scroll = {};

  std::vector<int> touched;
  // Taken out before the hook and the loop run: whatever the hook queues waits for the next frame
  // instead of changing the list being walked.
  std::vector<InputEvent> queue = std::move(s.queue);
  s.queue.clear();
  if (frameInput) frameInput(queue, s.scriptedTouches ? &s.nextTouches : nullptr);
  for (const InputEvent& e : queue) {
    switch (e.kind) {
      case InputEvent::Kind::Pointer: {
        s.mouse = e.position;
        int b = std::clamp(e.id, 0, 2);
        if (e.action == PointerAction::Down) {
          s.held[b] = true;
          // Kept apart from held, so a click that goes down and up within one frame still reads as
          // pressed and released, though held ends false.
          s.pressed[b] = true;
        } else if (e.action == PointerAction::Up) {
          s.held[b] = false;
          s.released[b] = true;
        }
        break;
      }
      case InputEvent::Kind::Finger:
        ApplyFinger(s, e, touched);
        break;
      case InputEvent::Kind::Key:
        if (e.down) {
          // A repeated Down for a key already held does not count as a new press.
          if (!s.keys.contains(e.text)) s.keysDown.insert(e.text);
          s.keys.insert(e.text);
        } else {
          if (s.keys.erase(e.text)) s.keysUp.insert(e.text);
        }
        break;
      case InputEvent::Kind::Text:
        s.text += e.text;
        break;
      case InputEvent::Kind::Scroll:
        s.scroll += e.position;
        break;
    }
  }
  // Comes after the loop so that the scripted list wins over finger events queued for the same
  // frame.
  if (s.scriptedTouches) {
    s.touches = std::move(s.nextTouches);
    s.nextTouches.clear();
    s.scriptedTouches = false;
  }
}

void Input::Reset() {
  InputState& s = State();
  // Drops queued events as well. The coordinate callbacks, frameInput and pointerCapturedByUI lie
  // outside this state and keep their values.
  s = InputState{};
  touchMode = false;
}
