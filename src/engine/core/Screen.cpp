#include "engine/core/Screen.h"

#include "engine/core/TypeRegistry.h"

// The size is the window's (read only); full screen may be asked for, and the window follows.
static const bool screen_registered = TypeRegistry::Instance().AddClass("Screen", [](ClassBuilder& t) {
  t.StaticProperty<int>(
       "width", [] { return Screen::width; }, [](int) {})
      .StaticProperty<int>(
          "height", [] { return Screen::height; }, [](int) {})
      .Static("fullScreen", &Screen::fullScreen)
      .Summary("The drawing area: its size in pixels, and full screen asked for or not.");
});
