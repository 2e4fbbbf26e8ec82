#pragma once
#include <cstddef>
#include <string>

#include "engine/app/Replay.h"

class Engine;

/// Plays a replay on an engine that was set up as its run was (ReplayStart::Apply, the platform
/// installed): the start scene, then frame by frame what arrived before the frame and the frame at
/// its recorded duration.
class ReplayPlayer final {
 public:
  ReplayPlayer(Engine& engine, const Replay& replay) : engine_(engine), replay_(replay) {}

  /// Sizes the drawing area and loads the start scene; false with the reason.
  bool Start(std::string& error);
  /// Plays the next frame; false when none is left or the game quit.
  bool Step();
  /// Frames played so far.
  int frame() const { return frame_; }
  bool done() const;

 private:
  void Apply(const ReplayEvent& e);

  Engine& engine_;
  const Replay& replay_;
  int frame_ = 0;
  std::size_t next_ = 0;
};
