#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/render/Graphics.h"

class Engine;
class Renderer;
struct RenderView;

/// Draws the world through the main camera, then the overlay passes. With a window it draws every
/// frame; headless it draws only when a frame is captured, so headless runs stay fast.
class RenderModule final : public EngineModule {
 public:
  /// Starts with an off-screen target of the default screen size; the window loop opens a window.
  explicit RenderModule(Engine& engine);
  ~RenderModule() override;

  Graphics& graphics() { return *graphics_; }
  /// Step 7: draws the frame when there is a window (the window loop shows it).
  void Render() override;
  /// Draws the current frame into the target: background, sorted world renderers, overlays.
  void DrawFrame();
  /// Draws the current frame and saves it as a PNG; false with an error text when it cannot.
  bool Screenshot(const std::string& file, std::string& error);
  /// Draws every frame even without a window (benchmarks, probes).
  bool drawHeadless = false;
  /// Frames drawn so far.
  int framesDrawn() const { return framesDrawn_; }

 private:
  bool MakeView(RenderView& view);
  void DrawWorld(const RenderView& view);

  Engine& engine_;
  std::unique_ptr<Graphics> graphics_;
  std::vector<Renderer*> renderers_;
  int framesDrawn_ = 0;
};
