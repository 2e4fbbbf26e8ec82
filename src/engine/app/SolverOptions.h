#pragma once

/// How widely and how long the shot solver searches.
struct SolverOptions {
  /// The coarse grid: aim angles spread over ±angleRange degrees around the straight launch, and
  /// pulls from a tenth of the longest to the longest.
  int angles = 33;
  int pulls = 6;
  float angleRange = 80.f;
  /// Rounds of refinement around the best scoring shots, and how many shots each round refines.
  int refine = 2;
  int refineTop = 6;
  /// Shot sequences kept from one depth to the next by score (and beside them a third as many that
  /// changed the level without scoring yet), and the most shots in a sequence.
  int beam = 3;
  int depth = 6;
  /// Shots simulated at most, over the whole search.
  int budget = 12000;
  /// Processes at once; 0: every core.
  int workers = 0;
  /// Use the level's solver hints.
  bool hints = true;
  /// Say how far the search is, on the error output.
  bool progress = true;
  /// Game seconds a shot may take until the next one can be made, and a level until it ends.
  float shotSeconds = 40.f;
  float levelSeconds = 600.f;
};
