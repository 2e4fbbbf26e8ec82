#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"

class GameObject;
struct Touch;

/// The game's single input reader. Once a frame it turns the touches (or the mouse) into the
/// pointer values the rest of the game reads: the pressed point, its movement, a tap flag, a
/// two-finger vertical listing and a two-finger zoom. Screen values are pixels, origin bottom-left.
class Touchable final : public Component {
 public:
  // --- designer ---
  /// true: read the touch screen; false: read the mouse (left button).
  bool useSensoredTouch = false;
  /// Change of the two-finger distance that counts as a zoom, as a fraction of the screen height.
  float zoom_threshold = 0.3f;

  // --- run-time ---
  /// The object of the main camera, taken at start.
  Ref<GameObject> cam;
  bool onetap = false;
  /// Index of the selected touch in this frame's list; -1 when none.
  int InnerselectedTouch = -1;
  Vec2 PriorityPointerPoint;
  Vec2 PriorityPointerDelta;
  Vec2 PrevMousePosDelta;
  Vec2 innerTouchStartPoint;
  Vec2 SelTouchStartPoint;
  Vec2 SelectedTouchPoint;
  /// Two-finger gesture: midpoint height at its start, fraction of the screen height; -1 when none.
  float initalHorisontalScroll = -1.f;
  float currentHorisontalScroll = -1.f;
  float verticalListing = 0.f;
  float initalzoom = 0.f;
  /// Vertical distance between two fingers, fraction of the screen height.
  float zoom = 0.f;
  bool is_zooming_process = false;
  bool is_zooming = false;
  float pressure = 0.f;
  bool disablefreeActions = false;
  /// Game time at which the player was last busy with an object, seconds.
  float otherActionEventTimer = 0.f;
  float sceneResolutionDeltaCoeff = 0.01f;

  /// The scene's reader: `touch` of the level driver; null without a driver.
  static Touchable* instance();

  /// The pointer position every other part uses, screen pixels.
  Vec2 touchPos() const { return SelectedTouchPoint; }
  /// The pointer movement this frame, screen pixels.
  Vec2 touchDelta() const { return PriorityPointerDelta; }
  /// Touch mode: a tap this frame; mouse mode: the left button is held.
  bool PlaceKey() const;
  /// Mouse mode: always; touch mode: a touch is selected.
  bool isTouchHandled() const;
  /// The pointer position, screen pixels.
  Vec2 GetCursorPos() const;
  /// The screen position of the touch nearest to a world point (see the rules of the catapult).
  Vec2 GetCursorPosClosest(Vec2 ClosestPoint) const;
  /// Locks free gestures for 2 s (cororoutine true) or 0.01 s of scaled time; ignored while locked.
  void DisableFreeActions(bool cororoutine);
  /// Records that the player is busy with an object now.
  void OtherActionEvent();
  /// Less than 2 s of game time since the last `OtherActionEvent`.
  bool ISAnyOtherAction() const;

  void Start() override;
  void Update() override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 private:
  void ReadTouches();
  void ReadTwoFingers(const Touch& first, const Touch& second);
  void UpdateListing();
  Routine FreeActionsLock(float seconds);

  RoutineHandle lock_;
};
