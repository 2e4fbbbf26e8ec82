#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/app/ForkPool.h"
#include "engine/app/Shot.h"
#include "engine/app/ShotResult.h"
#include "engine/app/SolveResult.h"
#include "engine/app/SolverOptions.h"

class Engine;
class ReplayRecorder;
class ShotDriver;

/// Searches shots from a level's first ready ball, headless: a coarse grid of aim and pull (with
/// each hint variant), refined around the shots that score, then sequences of shots, the best few
/// prefixes carried from one depth to the next, until the level is won or the budget is spent.
/// Every shot runs in its own copy of the process, forked from the state it starts in, so the
/// search uses every core and a shot never disturbs another (docs/solver.md).
class ShotSolver final {
 public:
  /// engine, driver and recorder stand at the level's first ready ball; the recorder has kept the
  /// run from the level's load.
  ShotSolver(Engine& engine, ShotDriver& driver, const ReplayRecorder& recorder, SolverOptions options);

  SolveResult Solve();

 private:
  /// A shot sequence the search has reached, and where it left the level.
  struct Node {
    std::vector<Shot> shots;
    ShotResult result;
    /// Shots of the sequence that changed the level's make-up.
    int changes = 0;
  };
  /// One shot to try after a node's sequence.
  struct Trial {
    int node = 0;
    Shot shot;
    ShotResult result;
  };

  std::vector<Shot> Grid() const;
  /// Shots around the best scoring trials of each node, at the given fraction of the grid step.
  std::vector<Trial> Refinements(const std::vector<Trial>& tried, float fraction) const;
  /// Simulates the trials (their results are filled in), at most the budget left.
  void Evaluate(const std::vector<Node>& nodes, std::vector<Trial>& trials);
  /// Plays a sequence from the start state; false when a shot of it leaves no next shot.
  bool PlaySequence(const std::vector<Shot>& shots) const;
  /// One trial in this (already forked) copy: the shot, and the level played out when it is won
  /// by waiting.
  ShotResult RunTrial(const Shot& shot) const;
  /// The replay of a winning sequence, and whether it truly won.
  bool RecordWin(const std::vector<Shot>& shots, std::string& replay) const;
  void Progress(const std::string& what, int done, int total) const;

  Engine& engine_;
  ShotDriver& driver_;
  const ReplayRecorder& recorder_;
  SolverOptions options_;
  ForkPool pool_;
  int simulated_ = 0;
  std::string scene_;
};
