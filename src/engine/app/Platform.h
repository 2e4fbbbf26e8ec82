#pragma once
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/app/AppOptions.h"

class Engine;

/// The modules of the platform, installed into an engine by the application and the tests, and the
/// services the scenario runner asks of them.
class Platform final {
 public:
  /// Adds input, physics, rendering and audio to the engine (headless ones with options.headless).
  static void Install(Engine& engine, const AppOptions& options);

  /// Renders the current frame to a PNG; false with an error text when it cannot.
  static inline std::function<bool(const std::string& file, std::string& error)> screenshot;
  /// The sound and music requests since the last call.
  static inline std::function<nlohmann::json()> takeSounds;
  /// Runs the game in a window until it quits; null while the platform has no window.
  static inline std::function<int(Engine&, const AppOptions&)> windowLoop;
  /// Opens a window that shows each frame of a scripted run (`run --window`); returns what to call
  /// after each frame, or null with an error text when there is no window.
  static inline std::function<std::function<void()>(Engine&, const AppOptions&, std::string& error)> runWindow;
  /// Gives the drawing area (the window, or the off-screen target) this size in pixels.
  static inline std::function<void(int width, int height)> resizeScreen;
};
