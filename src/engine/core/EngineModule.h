#pragma once

class Scene;

/// A part of the platform (physics, input, rendering, audio) hooked into the frame loop.
/// Hooks run in the order the modules were added.
class EngineModule {
 public:
  virtual ~EngineModule() = default;
  /// Step 1: this frame's input.
  virtual void BeginFrame() {}
  /// Step 2, once per fixed step, after FixedUpdate: forces, the world step, contact events.
  virtual void FixedStep() {}
  /// Step 3: pointer callbacks on colliders, after UI widgets had their chance.
  virtual void PointerCallbacks() {}
  /// Step 7.
  virtual void Render() {}
  /// Step 8, after pending destroys and scene loads.
  virtual void EndFrame() {}
  /// A scene was loaded (objects created and awoken).
  virtual void SceneLoaded(Scene&) {}
  /// The application was paused or sent to the background (true), or resumed (false); before the
  /// components hear of it.
  virtual void ApplicationPause(bool) {}
};
