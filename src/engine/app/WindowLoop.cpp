#include "engine/app/WindowLoop.h"

#include <sys/resource.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/app/DataDir.h"
#include "engine/app/FrameTimes.h"
#include "engine/app/Platform.h"
#include "engine/app/WindowPlacement.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/RenderModule.h"

namespace {
constexpr int kWindowWidth = 540;
constexpr int kWindowHeight = 960;
constexpr double kFrameSeconds = 1.0 / 60.0;

RenderModule* CurrentRenderModule() {
  Engine* engine = Engine::Current();
  return engine ? engine->GetModule<RenderModule>() : nullptr;
}

// What the run held at its peak and what our caches hold at its end, so that the log tells our own
// memory from the rest (the graphics driver, the sound device, the libraries).
void LogMemory(const Graphics& graphics) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  Log::Info("memory: peak " + std::to_string(usage.ru_maxrss / 1024) + " MB; " + graphics.CacheReport());
}

bool DummyVideo() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  return driver && std::strcmp(driver, "dummy") == 0;
}

std::string KeyName(SDL_Keycode key) {
  std::string name = SDL_GetKeyName(key);
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  return name;
}
}  // namespace

void WindowLoop::Install() {
  // The hooks look the module up at call time: they outlive any one engine.
  Platform::screenshot = [](const std::string& file, std::string& error) {
    RenderModule* render = CurrentRenderModule();
    if (!render) {
      error = "no renderer";
      return false;
    }
    return render->Screenshot(file, error);
  };
  Platform::resizeScreen = [](int width, int height) {
    RenderModule* render = CurrentRenderModule();
    if (!render) return;
    Graphics& graphics = render->graphics();
    std::string error;
    if (graphics.hasWindow()) {
      SDL_SetWindowSize(graphics.window(), width, height);
      graphics.UpdateSize();
    } else if (!graphics.OpenOffscreen(width, height, error)) {
      Log::Error(error);
    }
  };
  Platform::windowLoop = [](Engine& engine, const AppOptions& options) { return Run(engine, options); };
  Platform::runWindow = [](Engine& engine, const AppOptions& options, std::string& error) -> std::function<void()> {
    RenderModule* render = engine.GetModule<RenderModule>();
    if (!render) {
      error = "no render module";
      return nullptr;
    }
    const bool sized = options.windowWidth > 0;
    if (!render->graphics().OpenWindow(sized ? options.windowWidth : kWindowWidth,
                                       sized ? options.windowHeight : kWindowHeight, options.fullscreen, error,
                                       !options.noVsync))
      return nullptr;
    return [render] {
      SDL_PumpEvents();
      render->graphics().Present();
    };
  };
}

WindowLoop::WindowLoop(Engine& engine, RenderModule& render, const AppOptions& options)
    : engine_(engine), render_(render), options_(options) {}

int WindowLoop::Run(Engine& engine, const AppOptions& options) {
  RenderModule* render = engine.GetModule<RenderModule>();
  if (!render) {
    Log::Error("no render module: cannot open a window");
    return 1;
  }
  WindowLoop loop(engine, *render, options);
  if (options.headless || DummyVideo()) return loop.Headless();
  std::string error;
  // The player's window comes back as it was left; --fullscreen still asks for full screen.
  if (!DataDir::current.empty()) loop.placement_ = WindowPlacement::Load(WindowPlacement::FileIn(DataDir::current));
  WindowPlacement placement = loop.placement_;
  if (options.windowWidth > 0) {
    placement.width = options.windowWidth;
    placement.height = options.windowHeight;
  }
  if (!render->graphics().OpenWindow(placement.width, placement.height, options.fullscreen || placement.fullScreen,
                                     error, !options.noVsync)) {
    Log::Error(error);
    return 1;
  }
  return loop.Loop();
}

int WindowLoop::Headless() {
  for (int frame = 0; !engine_.quitRequested() && (options_.frames < 0 || frame < options_.frames); ++frame)
    engine_.Frame(options_.frameTime);
  int code = options_.screenshot.empty() || SaveScreenshot() ? 0 : 1;
  LogMemory(render_.graphics());
  engine_.SendApplicationQuit();
  return code;
}

int WindowLoop::Loop() {
  OpenGamepads();
  Uint64 frequency = SDL_GetPerformanceFrequency();
  Uint64 last = SDL_GetPerformanceCounter();
  double work = 0.0;
  int code = 0;
  bool saved = false;
  FrameTimes times(options_.fps);
  for (int frame = 0; !engine_.quitRequested() && (options_.frames < 0 || frame < options_.frames); ++frame) {
    PollEvents();
    if (engine_.quitRequested()) break;
    // The game's options switch full screen through Screen::fullScreen; the window follows.
    if (Screen::fullScreen != render_.graphics().fullScreen()) render_.graphics().SetFullScreen(Screen::fullScreen);
    Uint64 now = SDL_GetPerformanceCounter();
    // The very first frame has no real duration yet; give it one nominal frame.
    float dt = frame == 0 ? static_cast<float>(kFrameSeconds) : static_cast<float>(now - last) / frequency;
    if (frame > 0) times.Add(static_cast<double>(now - last) / frequency, work);
    last = now;
    engine_.Frame(dt);
    bool lastFrame = options_.frames >= 0 && frame + 1 == options_.frames;
    if (lastFrame && !options_.screenshot.empty()) {
      saved = true;
      if (!SaveScreenshot()) code = 1;
    }
    render_.graphics().Present();
    double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency;
    work = spent;
    // Without vsync (a software renderer) the loop would spin; hold it near 60 frames a second,
    // unless it was asked to run uncapped.
    if (!options_.noVsync && spent < kFrameSeconds) SDL_Delay(static_cast<Uint32>((kFrameSeconds - spent) * 1000.0));
  }
  times.Finish();
  CloseGamepads();
  LogMemory(render_.graphics());
  placement_.fullScreen = render_.graphics().fullScreen();
  if (!DataDir::current.empty()) placement_.Save(WindowPlacement::FileIn(DataDir::current));
  // A window closed before the asked-for frame still leaves its last frame, drawn afresh.
  if (!saved && !options_.screenshot.empty()) {
    std::string error;
    if (!render_.Screenshot(options_.screenshot, error)) {
      Log::Error("screenshot failed: " + error);
      code = 1;
    }
  }
  engine_.SendApplicationQuit();
  return code;
}

bool WindowLoop::SaveScreenshot() {
  std::string error;
  // A window frame is already drawn by the render step; headless targets draw on demand.
  bool ok = render_.graphics().hasWindow() ? render_.graphics().SavePng(options_.screenshot, error)
                                           : render_.Screenshot(options_.screenshot, error);
  if (!ok) Log::Error("screenshot failed: " + error);
  return ok;
}

void WindowLoop::PollEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        engine_.Quit();
        break;
      case SDL_WINDOWEVENT:
        HandleWindowEvent(e.window);
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        HandleKey(e.key);
        break;
      case SDL_CONTROLLERDEVICEADDED:
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) gamepads_.push_back(pad);
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        HandleGamepadButton(e.cbutton);
        break;
      case SDL_TEXTINPUT:
        Input::QueueText(e.text.text);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
      case SDL_MOUSEMOTION:
        HandleMouse(e);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION:
        HandleFinger(e.tfinger);
        break;
      default:
        break;
    }
  }
}

void WindowLoop::HandleWindowEvent(const SDL_WindowEvent& e) {
  if (e.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.event == SDL_WINDOWEVENT_RESIZED) {
    render_.graphics().UpdateSize();
    // Full screen is the desktop's size: the window keeps the size it had before. A size asked for
    // on the command line is for this run only.
    if (!render_.graphics().fullScreen() && options_.windowWidth == 0)
      SDL_GetWindowSize(render_.graphics().window(), &placement_.width, &placement_.height);
  }
  // Minimising is a pause of its own: some desktops keep the focus on a minimised window.
  if (e.event == SDL_WINDOWEVENT_FOCUS_LOST || e.event == SDL_WINDOWEVENT_MINIMIZED) engine_.SendApplicationPause(true);
  if (e.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.event == SDL_WINDOWEVENT_RESTORED)
    engine_.SendApplicationPause(false);
}

void WindowLoop::HandleKey(const SDL_KeyboardEvent& e) {
  if (e.repeat) return;
  bool down = e.type == SDL_KEYDOWN;
  if (down && e.keysym.sym == SDLK_F11) render_.graphics().SetFullScreen(!Screen::fullScreen);
  Input::QueueKey(KeyName(e.keysym.sym), down);
}

void WindowLoop::OpenGamepads() {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Info(std::string("no gamepads: ") + SDL_GetError());
    return;
  }
  // Pads plugged in later arrive as events.
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_IsGameController(i))
      if (SDL_GameController* pad = SDL_GameControllerOpen(i)) gamepads_.push_back(pad);
}

void WindowLoop::CloseGamepads() {
  for (SDL_GameController* pad : gamepads_) SDL_GameControllerClose(pad);
  gamepads_.clear();
}

void WindowLoop::HandleGamepadButton(const SDL_ControllerButtonEvent& e) {
  // A pad's buttons are keys of their own ("pad a", "pad dpleft", "pad start"), whichever pad.
  const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.button));
  if (name) Input::QueueKey(std::string("pad ") + name, e.type == SDL_CONTROLLERBUTTONDOWN);
}

Vec2 WindowLoop::ToScreen(int x, int y) const {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(render_.graphics().window(), &ww, &wh);
  float sx = ww > 0 ? static_cast<float>(render_.graphics().width()) / ww : 1.f;
  float sy = wh > 0 ? static_cast<float>(render_.graphics().height()) / wh : 1.f;
  return {x * sx, static_cast<float>(render_.graphics().height()) - y * sy};
}

void WindowLoop::HandleMouse(const SDL_Event& e) {
  // In touch mode the fingers arrive on their own; SDL's mouse copies of them would double them.
  if (Input::touchMode && e.button.which == SDL_TOUCH_MOUSEID) return;
  if (e.type == SDL_MOUSEMOTION) {
    Input::QueuePointer(Input::PointerAction::Move, ToScreen(e.motion.x, e.motion.y));
    return;
  }
  int button = e.button.button == SDL_BUTTON_RIGHT ? 1 : e.button.button == SDL_BUTTON_MIDDLE ? 2 : 0;
  auto action = e.type == SDL_MOUSEBUTTONDOWN ? Input::PointerAction::Down : Input::PointerAction::Up;
  Input::QueuePointer(action, ToScreen(e.button.x, e.button.y), button);
}

void WindowLoop::HandleFinger(const SDL_TouchFingerEvent& e) {
  if (!Input::touchMode) return;
  auto action = e.type == SDL_FINGERDOWN ? Input::PointerAction::Down
                : e.type == SDL_FINGERUP ? Input::PointerAction::Up
                                         : Input::PointerAction::Move;
  Vec2 screen{e.x * render_.graphics().width(), (1.f - e.y) * render_.graphics().height()};
  Input::QueueFinger(static_cast<int>(e.fingerId), action, screen, e.pressure);
}
