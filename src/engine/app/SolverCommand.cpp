/*
 * Solves levels one after another, each in a forked copy of the process that hands its result back
 * as JSON text, so the parent never holds an engine. Run gathers the levels, has each solved,
 * writes a win's replay to a file and plays that file in another copy before the win counts. Where
 * the search finds nothing, a recorded solution that still wins keeps the level from counting as
 * unsolved. The results then feed one output line per level, the optional report and the exit
 * code.
 */
#include "engine/app/SolverCommand.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/app/ContentHash.h"
#include "engine/app/DataDir.h"
#include "engine/app/ForkPool.h"
#include "engine/app/Platform.h"
#include "engine/app/Replay.h"
#include "engine/app/ReplayPlayer.h"
#include "engine/app/ReplayRecorder.h"
#include "engine/app/ReplayStart.h"
#include "engine/app/RunOutcome.h"
#include "engine/app/ShotDriver.h"
#include "engine/app/ShotSolver.h"
#include "engine/core/BuildList.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {
/// Solutions are recorded in one language whoever makes them, so that they do not differ by desk.
constexpr const char* kSolverLocale = "en_US.UTF-8";

// Digits alone make an index: "12" is one, while "", "-1" and "level3.json" are taken as scene
// names.
bool IsIndex(const std::string& level) {
  return !level.empty() && level.find_first_not_of("0123456789") == std::string::npos;
}

// 3 of 198 gives "1.5 %". A whole of zero, as for a level that never loaded, gives a dash instead
// of a division by zero.
std::string Share(int part, int whole) {
  if (whole <= 0) return "–";
  char text[32];
  std::snprintf(text, sizeof text, "%.1f %%", 100.0 * part / whole);
  return text;
}

/// The outcome a replay plays to, in a copy of this process as `holeshot replay` would play it;
/// null when it does not play.
nlohmann::json PlayedOutcome(const AppOptions& app, const std::string& file) {
  // One job in a pool of one: the engine lives and dies in the forked copy, and only the returned
  // string reaches this process. An empty string stands for any failure.
  std::vector<std::string> out = ForkPool(1).Map(1, [&](int) -> std::string {
    Replay replay;
    std::string error;
    if (!Replay::Load(file, replay, error)) return "";
    ReplayStart::Apply(replay);
    Engine engine(app.contentDir);
    AppOptions headless = app;
    headless.headless = true;
    Platform::Install(engine, headless);
    ReplayPlayer player(engine, replay);
    if (!player.Start(error)) return "";
    // Step does the work and tells whether there is more, so the body stays empty.
    while (player.Step()) {
    }
    return RunOutcome::Of(engine, player.frame()).dump();
  });
  // With exceptions turned off, empty or broken text parses to a discarded value instead of
  // throwing, so callers check is_object() before they read from it.
  return nlohmann::json::parse(out.front(), nullptr, false);
}

// Asks only for a win. Run is stricter with a replay it has just written and compares the state
// hash as well.
bool RecordedWins(const AppOptions& app, const std::string& file) {
  nlohmann::json outcome = PlayedOutcome(app, file);
  return outcome.is_object() && outcome.value("result", "") == "won";
}
}  // namespace

std::string SolverCommand::SolutionFile(const AppOptions& app, int buildIndex) {
  BuildList list;
  std::string error;
  list.Load(app.contentDir, error);
  // An index without a file in the list falls back to its number: 7 gives level7.json.
  auto file = list.FileOf(buildIndex);
  std::string stem = file ? file->stem().string() : "level" + std::to_string(buildIndex);
  return (app.contentDir / "solutions" / (stem + ".json")).string();
}

// Whatever happens in the copy, the caller gets a result: a level that does not load or never
// readies a ball returns early with a note, and a copy that dies is turned into a failed result
// below.
SolveResult SolverCommand::SolveLevel(const AppOptions& app, const std::string& level, const SolverOptions& options) {
  std::vector<std::string> out = ForkPool(1).Map(1, [&](int) -> std::string {
    SolveResult result;
    result.level = level;
    Replay header;
    header.game = ReplayStart::GameVersion();
    header.content = ContentHash::Of(app.contentDir);
    header.language = kSolverLocale;
    DataDir::current = app.dataDir;
    // Every copy would write to the one log: the solver keeps the game's log to itself.
    Log::SetEchoToStderr(false);
    // The header applied to this process is the one the recorder gets below, so the search and its
    // replays share the same version, content hash and language.
    ReplayStart::Apply(header);
    Engine engine(app.contentDir);
    AppOptions headless = app;
    headless.headless = true;
    Platform::Install(engine, headless);
    // The engine takes ownership of the recorder; this pointer only borrows it and must not
    // outlive the engine.
    auto* recorder = engine.AddModule(std::make_unique<ReplayRecorder>(header));
    std::vector<std::string> errors;
    bool loaded;
    if (IsIndex(level)) {
      // The load is recorded before it happens, so that the recording covers the run from its
      // start. An index goes with an empty scene name, a scene with the index -1.
      recorder->RecordLoad(std::stoi(level), "", false);
      loaded = engine.LoadNow(std::stoi(level), &errors);
    } else {
      recorder->RecordLoad(-1, level, false);
      loaded = engine.LoadNow(level, LoadSceneMode::Single, &errors);
    }
    if (!loaded) {
      result.note = "the level does not load";
      for (auto& e : errors) result.note += ": " + e;
      return result.ToJson().dump();
    }
    ShotDriver driver(engine);
    // The wait is counted in frames, so the seconds are divided by the frame time: at a sixtieth
    // of a second, 40 s is about 2400 frames. The solver may be built only after this, as it
    // searches from the first ready ball.
    if (!driver.WaitReady(static_cast<int>(options.shotSeconds / ShotDriver::kFrameTime))) {
      auto scenes = engine.loadedScenes();
      result.scene = scenes.empty() ? "" : scenes.front()->name;
      result.note = "no ball is ever ready to shoot";
      return result.ToJson().dump();
    }
    // Every shot is played in a copy of this state: copies of a heap on large pages cost less.
    ForkPool::UseLargePages();
    ShotSolver solver(engine, driver, *recorder, options);
    result = solver.Solve();
    // Solve's result replaced the whole struct, including the level set at the top, so it is set
    // again.
    result.level = level;
    return result.ToJson().dump();
  });
  nlohmann::json j = nlohmann::json::parse(out.front(), nullptr, false);
  // A copy that crashed leaves no JSON object. It becomes an unsolved result, and Run can go on to
  // the next level.
  if (!j.is_object()) {
    SolveResult failed;
    failed.level = level;
    failed.note = "the solver's process failed";
    return failed;
  }
  return SolveResult::FromJson(j);
}

// The two lists run in parallel: kept[i] tells how level i is covered when its result is unsolved,
// and is empty when it is not. A shorter kept list counts as empty from its end on.
std::string SolverCommand::Report(const std::vector<SolveResult>& results, const std::vector<std::string>& kept) {
  std::ostringstream out;
  out << "| level | scene | shots at best | first shots | scoring | winning | solution | simulated shots | time |\n";
  out << "|---|---|---|---|---|---|---|---|---|\n";
  for (std::size_t i = 0; i < results.size(); ++i) {
    const SolveResult& r = results[i];
    std::string how = r.solved ? "solver" : (i < kept.size() && !kept[i].empty() ? kept[i] : "none: " + r.note);
    // A hint used by several shots is named once, in order of first use: door, bubble, door reads
    // "solver with the hints door, bubble".
    std::vector<std::string> hints;
    for (const std::string& h : r.hints)
      if (std::find(hints.begin(), hints.end(), h) == hints.end()) hints.push_back(h);
    if (r.solved && !hints.empty()) {
      how += hints.size() == 1 ? " with the hint" : " with the hints";
      for (std::size_t h = 0; h < hints.size(); ++h) how += (h ? ", " : " ") + hints[h];
    }
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f s", r.seconds);
    out << "| " << r.level << " | " << r.scene << " | " << (r.solved ? std::to_string(r.shots.size()) : "unsolved")
        << " | " << r.firstShots << " | " << Share(r.firstScoring, r.firstShots) << " | "
        << Share(r.firstWinning, r.firstShots) << " | " << how << " | " << r.simulated << " | " << seconds << " |\n";
  }
  return out.str();
}

// Returns 0 when every level is won or keeps a winning recording, 1 when some level is left
// unsolved, and 2 when the levels or the report cannot be handled.
int SolverCommand::Run(const AppOptions& app, const Request& request) {
  // The game's log would drown the solver's own lines; its copies write none.
  Log::SetEchoToStderr(false);
  std::vector<std::string> levels = request.levels;
  if (request.all) {
    BuildList list;
    std::string error;
    if (!list.Load(app.contentDir, error)) {
      std::cerr << error << '\n';
      return 2;
    }
    // Entry 0 is the start scene, so a list of 5 adds levels 1 to 4, after those named in the
    // request.
    for (int i = 1; i < list.count(); ++i) levels.push_back(std::to_string(i));
  }
  if (levels.empty()) {
    std::cerr << "solve: give a LEVEL (a build index or a scene file) or --all\n";
    return 2;
  }
  std::vector<SolveResult> results;
  std::vector<std::string> kept;
  int unsolved = 0;
  for (const std::string& level : levels) {
    SolveResult r = SolveLevel(app, level, request.options);
    std::string keptHow;
    const bool inBuild = IsIndex(level);
    const std::string solution = inBuild ? SolutionFile(app, std::stoi(level)) : "";
    if (r.solved) {
      // The requested file name serves only a single level, since several would overwrite each
      // other. Next comes the solutions folder, which needs a build index for its name, and
      // otherwise SCENE.json in the working directory.
      std::string file = !request.out.empty() && levels.size() == 1 ? request.out
                         : request.writeSolutions && inBuild        ? solution
                                                                    : r.scene + ".json";
      if (request.writeSolutions && inBuild) std::filesystem::create_directories(app.contentDir / "solutions");
      // The unnamed stream closes at the end of this statement, so the whole replay is on disk
      // before the copy opens it.
      std::ofstream(file, std::ios::binary | std::ios::trunc) << r.replay;
      // The file is played back as `holeshot replay` plays it: the win must come out the same.
      Replay written;
      std::string error;
      nlohmann::json played = PlayedOutcome(app, file);
      if (!Replay::Parse(r.replay, written, error) || !played.is_object() ||
          played.value("hash", "") != written.outcome.value("hash", "") || played.value("result", "") != "won") {
        // Taking the win back here makes the output line, the report and the exit code all treat
        // the level as unsolved.
        r.solved = false;
        r.note = "the replay written to " + file + " does not play back to its win";
        ++unsolved;
        std::cerr << r.scene << ": " << r.note << '\n';
      } else {
        std::cerr << r.scene << ": won in " << r.shots.size() << " shots, score " << r.score << ", replay " << file
                  << '\n';
      }
    } else {
      // The recording is played only when the file exists, and it has to win with the present
      // content to count.
      if (inBuild && std::filesystem::exists(solution) && RecordedWins(app, solution)) keptHow = "recorded";
      if (keptHow.empty()) ++unsolved;
      std::cerr << (r.scene.empty() ? level : r.scene) << ": unsolved (" << r.note << ")"
                << (keptHow.empty() ? "" : "; the recorded solution wins and is kept") << '\n';
    }
    // One line per level on the standard output, without the replay text.
    nlohmann::json line = r.ToJson();
    // Only the printed copy loses the replay; r keeps it.
    line.erase("replay");
    std::cout << line.dump() << std::endl;
    // Both lists grow in the same turn, which keeps their indices aligned for Report.
    results.push_back(std::move(r));
    kept.push_back(keptHow);
  }
  if (!request.report.empty()) {
    std::ofstream out(request.report, std::ios::binary | std::ios::trunc);
    out << Report(results, kept);
    if (!out) {
      std::cerr << request.report << ": cannot write the report\n";
      return 2;
    }
  }
  return unsolved == 0 ? 0 : 1;
}
