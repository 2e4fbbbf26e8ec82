#pragma once
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vec2.h"
#include "engine/input/InputEvent.h"
#include "engine/input/Touch.h"

/// This frame's touches, mouse and keys. Fed by SDL events in a window and by the scenario runner
/// headless; the queued events of a frame are applied at its start.
class Input final {
 public:
  // --- reading, for game code ---
  static int touchCount() { return static_cast<int>(State().touches.size()); }
  static const Touch& GetTouch(int index);
  static const std::vector<Touch>& touches() { return State().touches; }
  /// Mouse position in pixels, origin bottom-left.
  static Vec2 mousePosition() { return State().mouse; }
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  /// Keys by SDL name in lower case ("space", "escape", "f11", "a").
  static bool GetKey(std::string_view key);
  static bool GetKeyDown(std::string_view key);
  static bool GetKeyUp(std::string_view key);
  /// A key is held (as GetKey of some key).
  static bool anyKey() { return !State().keys.empty(); }
  /// A key went down this frame, even if it is up again (as GetKeyDown of some key).
  static bool anyKeyDown() { return !State().keysDown.empty(); }
  /// Mouse wheel movement this frame, in wheel lines: +y away from the user, +x to the right.
  static Vec2 mouseScrollDelta() { return State().scroll; }
  /// Text typed this frame (UTF-8).
  static const std::string& inputString() { return State().text; }
  /// Pointer events arrive as touches (a phone) rather than as the mouse (a desktop).
  static inline bool touchMode = false;

  // --- feeding, for the platform and the scenario runner ---
  using PointerAction = InputEvent::Action;
  static void QueuePointer(PointerAction action, Vec2 screen, int button = 0);
  /// Replaces next frame's touches with this list (phases as given).
  static void QueueTouches(std::vector<Touch> touches);
  /// A finger event from the platform (touch mode); positions in pixels, origin bottom-left.
  static void QueueFinger(int fingerId, PointerAction action, Vec2 screen, float pressure);
  static void QueueKey(std::string key, bool down);
  static void QueueText(std::string utf8);
  /// Wheel movement in lines, in the same directions as mouseScrollDelta.
  static void QueueScroll(Vec2 lines);
  /// Any event as it stands (a replay feeds back what was recorded).
  static void Queue(InputEvent event);
  /// Applies the queued events: this frame's state. Called at the start of each frame.
  static void BeginFrame();
  static void Reset();

  /// Maps world points to screen pixels and back (set by the renderer's main camera; identity without one).
  static inline std::function<Vec2(Vec2)> worldToScreen;
  static inline std::function<Vec2(Vec2)> screenToWorld;
  /// Set by the UI while a press that began on an interactive widget is held: world colliders
  /// then get no pointer callbacks for it.
  static inline bool pointerCapturedByUI = false;
  /// Told, at the start of every frame, the events applied in it and the scripted touches that
  /// replaced the fingers (null when none did): what a recording keeps of the frame's input.
  static inline std::function<void(const std::vector<InputEvent>& events, const std::vector<Touch>* scriptedTouches)>
      frameInput;

 private:
  struct InputState {
    std::vector<Touch> touches;
    Vec2 mouse;
    Vec2 scroll;
    bool held[3] = {false, false, false};
    bool pressed[3] = {false, false, false};
    bool released[3] = {false, false, false};
    std::set<std::string> keys, keysDown, keysUp;
    std::string text;
    std::vector<InputEvent> queue;
    bool scriptedTouches = false;
    std::vector<Touch> nextTouches;
  };
  static InputState& State();
  static void ApplyFinger(InputState& s, const InputEvent& e, std::vector<int>& touchedThisFrame);
};
