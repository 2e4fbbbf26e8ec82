#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/PointerEventData.h"

class Slider;

/// Lets a finger that slides onto the bar move the handle, without a press on the handle.
class ImprovedSlider final : public Component {
 public:
  Ref<Slider> SliderUi;
  bool isOverState = false;
  /// The latest pointer event.
  PointerEventData SharedEvent;

  void OnPointerEnter();
  void OnPointerExit();
  /// Starts (true) or stops (false) following the pointer.
  void SetFollowing(bool follow);

  void Awake() override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 private:
  void CapturePointer();
  Routine FollowPointer();
  RoutineHandle follow_;
};
