#pragma once
#include <string>

#include "engine/app/Replay.h"
#include "engine/core/EngineModule.h"

/// Records a run as it is played: added to the engine after the input module, it keeps each
/// frame's real duration, the input applied in it, and what happened between frames (the
/// application paused or resumed, the drawing area resized, scenes loaded from outside the game).
class ReplayRecorder final : public EngineModule {
 public:
  /// header: where the run starts (everything but the frames and events).
  explicit ReplayRecorder(Replay header);
  ~ReplayRecorder() override;
  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;

  /// A scene loaded at once from outside the frames (the command line, a script); the first is the
  /// replay's start.
  void RecordLoad(int buildIndex, const std::string& scene, bool additive);
  const Replay& replay() const { return replay_; }

  void BeginFrame() override;
  void ApplicationPause(bool paused) override;

 private:
  /// The frame the next event comes before.
  int NextFrame() const { return replay_.frames() + 1; }

  Replay replay_;
  bool started_ = false;
  int width_, height_;
};
