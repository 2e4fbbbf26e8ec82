#pragma once
#include <string>
#include <vector>

#include "engine/app/PathEvaluator.h"
#include "engine/app/PathWatch.h"
#include "engine/app/PlayProbe.h"
#include "engine/app/Shot.h"
#include "engine/core/Vec2.h"
#include "engine/input/InputEvent.h"

class Engine;
class SolverHint;

/// Plays shots on an engine as a player would, through input alone: presses the ball, pulls it
/// back, lets go, gives the input of the level's solver hints, and runs the frames in between.
/// Everything it does is ordinary input, so a recorder keeps it as a replay.
class ShotDriver final {
 public:
  /// The solver's frame time: the game's nominal 60 frames a second.
  static constexpr float kFrameTime = 1.f / 60.f;
  /// Frames between press and pull, and between pull and release.
  static constexpr int kHoldFrames = 4;
  static constexpr int kPullFrames = 10;

  /// One hint at one of its delays: a shot may come with it.
  struct Variant {
    int hint = 0;
    float delay = 0.f;
    std::string label;
  };

  /// Reads the loaded level's solver hints.
  explicit ShotDriver(Engine& engine);

  /// One frame, with the input due in it and the standing hints that fire.
  void Frame();
  /// Frames until a shot can be made; false when the level ended or maxFrames passed first.
  bool WaitReady(int maxFrames);
  /// Waits for the ball to be ready, makes the shot, then runs frames until the ball has ended (the
  /// level may be over by then), all within maxFrames. False when no shot could be made or the
  /// ball did not end in time.
  bool Play(const Shot& shot, int maxFrames);
  /// Frames without input until the level is over, or maxFrames.
  void PlayOut(int maxFrames);

  const std::vector<Variant>& variants() const { return variants_; }
  bool over() const;

 private:
  /// An input to queue before a frame (an absolute frame count).
  struct Pending {
    int frame = 0;
    InputEvent event;
    bool fromWorld = false;
    Vec2 world;
    const SolverHint* target = nullptr;
    int input = 0;
  };
  void Schedule(const SolverHint& hint, int firstFrame);
  void Pointer(int frame, InputEvent::Action action, Vec2 world);
  void QueueDue();
  static Vec2 ScreenPoint(const Pending& p);
  void FireConditions();

  Engine& engine_;
  PathEvaluator paths_;
  std::vector<SolverHint*> hints_;
  std::vector<Variant> variants_;
  /// Per hint: the value its condition reads, and whether it read so the frame before.
  std::vector<PathWatch> conditions_;
  std::vector<bool> conditionHeld_;
  std::vector<Pending> pending_;
};
