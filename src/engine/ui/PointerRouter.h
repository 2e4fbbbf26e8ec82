#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerTarget.h"

class UILayout;

/// Turns the pointer (the mouse, or the first touch in touch mode) into widget events: enter and
/// exit, press, drag, release and click. A press held on an interactive widget is the UI's:
/// Input::pointerCapturedByUI is set from that press through the frame of its release. The mouse
/// wheel scrolls the scroll view under the mouse.
class PointerRouter final {
 public:
  /// Pixels the pointer moves before a press turns into a drag.
  static constexpr float kDragThreshold = 10.f;

  /// Routes this frame's pointer over the latest layout; called once per frame.
  void Route(const UILayout& layout);

 private:
  struct Sample {
    bool present = false;
    bool down = false;
    bool up = false;
    bool canceled = false;
    Vec2 position;
  };
  Sample Read();
  Sample ReadTouch();
  PointerEventData Event(Vec2 position) const;
  void Hover(PointerTarget* target, Vec2 position);
  void Press(const UILayout& layout, Vec2 position);
  void Move(Vec2 position);
  void BeginDrag(Vec2 position);
  void Release(const UILayout& layout, Vec2 position, bool canceled);
  /// Hands this frame's mouse wheel to the scroll view under the pointer.
  void Wheel(const UILayout& layout, Vec2 position);

  Ref<PointerTarget> hover_;
  Ref<PointerTarget> press_;
  Ref<PointerTarget> drag_;
  bool pressing_ = false;
  bool dragging_ = false;
  Vec2 pressPosition_;
  Vec2 lastPosition_;
  int finger_ = -1;
  std::vector<int> lastFingers_;
};
