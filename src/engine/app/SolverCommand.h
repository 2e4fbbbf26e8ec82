#pragma once
#include <string>
#include <vector>

#include "engine/app/AppOptions.h"
#include "engine/app/SolveResult.h"
#include "engine/app/SolverOptions.h"

/// `holeshot solve`: the shot solver over one level or the whole build list, the replays of the
/// wins it finds, and the report of every level's figures.
class SolverCommand final {
 public:
  struct Request {
    /// Build indices or scene files; empty with `all`.
    std::vector<std::string> levels;
    /// Every level of the build list (every entry but the start scene).
    bool all = false;
    /// Write the wins to content/solutions/, keeping a recorded one where the solver finds none.
    bool writeSolutions = false;
    /// Where the replay of a single level's win goes (default: SCENE.json here).
    std::string out;
    /// Markdown table of every level's figures.
    std::string report;
    SolverOptions options;
  };

  static int Run(const AppOptions& app, const Request& request);
  /// Solves one level in a fresh copy of this process (which must not have started an engine).
  static SolveResult SolveLevel(const AppOptions& app, const std::string& level, const SolverOptions& options);
  /// The report's table.
  static std::string Report(const std::vector<SolveResult>& results, const std::vector<std::string>& kept);
  /// The solution file of a build index's scene: content/solutions/STEM.json.
  static std::string SolutionFile(const AppOptions& app, int buildIndex);
};
