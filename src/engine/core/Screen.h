#pragma once

/// The size of the drawing area in pixels (the window, or the off-screen target when headless).
class Screen final {
 public:
  static inline int width = 540;
  static inline int height = 960;
  static inline float dpi = 96.f;
  static inline bool fullScreen = false;
};
