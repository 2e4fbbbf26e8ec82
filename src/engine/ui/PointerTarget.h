#pragma once
#include "engine/core/Component.h"
#include "engine/ui/PointerEventData.h"

/// A UI component that receives pointer events. A press on a UI element goes to the nearest
/// enabled pointer target on the element's object or its parents.
class PointerTarget : public Component {
 public:
  /// The pointer moved onto or off the element (touch: pressed and released).
  virtual void OnPointerEnter(const PointerEventData&) {}
  virtual void OnPointerExit(const PointerEventData&) {}
  virtual void OnPointerDown(const PointerEventData&) {}
  /// The press that began on this target ended (or was taken over by a drag).
  virtual void OnPointerUp(const PointerEventData&) {}
  /// Released over the same target it was pressed on.
  virtual void OnPointerClick(const PointerEventData&) {}

  /// Whether drags starting on it or its children are handed to it.
  virtual bool HandlesDrag() const { return false; }
  /// Drags begin only after the pointer moved a few pixels (sliders follow at once).
  virtual bool UsesDragThreshold() const { return true; }
  virtual void OnBeginDrag(const PointerEventData&) {}
  virtual void OnDrag(const PointerEventData&) {}
  virtual void OnEndDrag(const PointerEventData&) {}

  /// A press held on an interactive target belongs to the UI: world colliders do not get it.
  virtual bool IsInteractive() const { return true; }
};
