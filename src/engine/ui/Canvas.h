#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Rect.h"
#include "engine/core/Vec2.h"

/// The root of a UI tree, covering the whole screen. Its units scale to a reference resolution.
class Canvas final : public Component {
 public:
  /// The screen size the layout was designed for, in canvas units.
  Vec2 referenceResolution{540.f, 960.f};
  /// 0 scales with the width, 1 with the height, between the two on a logarithmic blend.
  float matchWidthOrHeight = 0.f;
  /// Pixels per canvas unit whatever the screen size; 0 scales to the reference resolution.
  float constantScaleFactor = 0.f;
  /// Canvases draw in ascending order; higher ones are hit first.
  int sortingOrder = 0;
  /// Width / height of the area the canvas covers: the largest such rect centred on the screen,
  /// so a layout made for one shape keeps it on any window. 0 covers the whole screen.
  float aspect = 0.f;

  /// The covered area in screen pixels, origin bottom-left.
  Rect Area(Vec2 screenPixels) const;

  /// Pixels per canvas unit on a screen of this size in pixels.
  float ScaleFactor(Vec2 screenPixels) const;
  /// The scale of the latest layout.
  float scaleFactor() const { return scaleFactor_; }
  void SetScaleFactor(float f) { scaleFactor_ = f; }

  /// The enabled canvases of active objects, in the order they were enabled (the layout's list, kept
  /// so that no frame has to search the world for them).
  static const std::vector<Canvas*>& Enabled();
  /// Grows whenever a canvas is enabled, disabled or freed: while it holds, Enabled() lists the
  /// same canvases in the same order, all of them alive.
  static std::uint64_t EnabledVersion() { return enabledVersion_; }

  ~Canvas() override;
  void OnEnable() override;
  void OnDisable() override;
  void Reflect(Reflector& r) override;

 private:
  static std::vector<Canvas*>& EnabledList();
  static inline std::uint64_t enabledVersion_ = 0;
  float scaleFactor_ = 1.f;
};
