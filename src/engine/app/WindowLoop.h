#pragma once
#include <SDL2/SDL.h>

#include <vector>

#include "engine/app/AppOptions.h"
#include "engine/app/WindowPlacement.h"
#include "engine/core/Vec2.h"

class Engine;
class RenderModule;

/// The windowed frame loop: SDL events into Input, one engine frame per shown frame (vsync,
/// at most 60 a second), F11 for full screen, gamepad buttons as keys ("pad a", "pad dpleft"),
/// and the screenshot of the last frame.
class WindowLoop final {
 public:
  /// Sets Platform::windowLoop and Platform::screenshot to use the engine's render module.
  static void Install();
  /// Runs until the game quits or options.frames frames were shown; the process exit code.
  static int Run(Engine& engine, const AppOptions& options);

 private:
  WindowLoop(Engine& engine, RenderModule& render, const AppOptions& options);
  int Loop();
  int Headless();
  void PollEvents();
  void HandleWindowEvent(const SDL_WindowEvent& e);
  void HandleKey(const SDL_KeyboardEvent& e);
  void HandleMouse(const SDL_Event& e);
  void HandleFinger(const SDL_TouchFingerEvent& e);
  void OpenGamepads();
  void CloseGamepads();
  void HandleGamepadButton(const SDL_ControllerButtonEvent& e);
  /// Window points (origin top-left) to drawing pixels (origin bottom-left).
  Vec2 ToScreen(int x, int y) const;
  bool SaveScreenshot();

  Engine& engine_;
  RenderModule& render_;
  const AppOptions& options_;
  /// Opened with this, updated as the player resizes, written back at the end.
  WindowPlacement placement_;
  std::vector<SDL_GameController*> gamepads_;
};
