/*
 * Turns the command line into one run of the engine and a process exit code. Main binds the
 * arguments to an AppOptions, then hands it to the handler of the subcommand, or to Play when
 * there is none. Handlers that run frames first set up process-wide state such as the data folder
 * and the log, then build an Engine, let Platform install its modules, load a scene and step
 * frames. Platform's hooks may be null, which means that the build has no window or renderer. A
 * recorder can follow a play or scenario run, and its file is written after the last frame.
 */
#include "engine/app/App.h"

#include <CLI/CLI.hpp>
#include <chrono>
#include <fstream>
#include <iostream>
#include <thread>

#include "engine/app/ComponentDocs.h"
#include "engine/app/ContentChecker.h"
#include "engine/app/ContentHash.h"
#include "engine/app/DataDir.h"
#include "engine/app/Platform.h"
#include "engine/app/ReplayPlayer.h"
#include "engine/app/ReplayRecorder.h"
#include "engine/app/ReplayStart.h"
#include "engine/app/RunOutcome.h"
#include "engine/app/ScenarioRunner.h"
#include "engine/app/SolverCommand.h"
#include "engine/app/WindowPlacement.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/store/KeyValueStore.h"

namespace {
// The environment variable wins over the path compiled in. A variable set to nothing counts as
// unset.
std::filesystem::path DefaultContentDir() {
  if (const char* env = std::getenv("HOLESHOT_CONTENT"); env && *env) return env;
  return HOLESHOT_CONTENT_DIR;
}
}  // namespace

// CLI11 writes straight into the bound local variables while parsing, so they must live until
// parse returns. The paths, the window size and the inverted flags are worked out after that, and
// only then is a handler picked.
int App::Main(int argc, char** argv) {
  CLI::App cli{"Holeshot: pull the ball back, aim, let go and sink it in the holes."};
  cli.set_version_flag("--version", "Holeshot " + ReplayStart::GameVersion());
  cli.fallthrough();  // the global options may also follow a subcommand
  AppOptions options;
  std::string contentDir, dataDir;
  cli.add_option("--level", options.level, "Start this level (build index)")->check(CLI::NonNegativeNumber);
  cli.add_flag("--fullscreen", options.fullscreen, "Start in full screen");
  cli.add_flag("--headless", options.headless, "No window and no sound device");
  cli.add_flag("--no-vsync", options.noVsync, "Run the window uncapped: no vsync, no wait between frames");
  cli.add_flag("--fps", options.fps, "Log the window's frame times every second");
  std::string windowSize;
  cli.add_option("--window-size", windowSize, "Open the window at WIDTHxHEIGHT for this run (the kept size stays)")
      ->check(CLI::Validator(
          [](std::string& text) {
            // A CLI11 validator accepts by returning an empty string and refuses by returning the
            // message. The same FromText converts the size after parsing, so check and conversion
            // cannot disagree.
            return WindowPlacement::FromText(text)
                       ? std::string()
                       : "not WIDTHxHEIGHT with sides from " + std::to_string(WindowPlacement::kMinSide) + " to " +
                             std::to_string(WindowPlacement::kMaxSide) + ": " + text;
          },
          "WIDTHxHEIGHT"));
  cli.add_option("--data-dir", dataDir, "Folder of the saved progress and the log");
  cli.add_option("--content", contentDir, "Content folder");
  // The option's handle is kept because the value alone cannot tell "--seed 0" from no seed at
  // all; its count can.
  auto* seed = cli.add_option("--seed", options.seed, "Seed of the random generator");
  cli.add_option("--frames", options.frames, "Run this many frames, then quit")->check(CLI::NonNegativeNumber);
  cli.add_option("--screenshot", options.screenshot, "Save the last frame to this PNG file");
  std::string audioCapture;
  cli.add_option("--audio-capture", audioCapture, "Write the game's sound to this WAV file instead of a device");
  std::string record;
  cli.add_option("--record", record, "Record the run (play or run) to this replay file");

  auto* run = cli.add_subcommand("run", "Scenario runner: JSON commands in, JSON answers out");
  std::string script;
  run->add_option("SCRIPT", script, "Script file, or - for standard input")->required();
  bool runWindow = false;
  run->add_flag("--window", runWindow, "Show the run in a window (the script still sets the pace)");
  auto* check = cli.add_subcommand("check", "Validate content files");
  std::vector<std::string> checkPaths;
  check->add_option("PATH", checkPaths, "Files or folders (default: the whole content folder)");
  auto* components = cli.add_subcommand("components", "List every component with its fields");
  bool markdown = false;
  components->add_flag("--markdown", markdown, "As Markdown (docs/components.md)");
  auto* replay = cli.add_subcommand("replay", "Play a replay headless and print its outcome as one JSON line");
  ReplayOptions replayOptions;
  replay->add_option("FILE", replayOptions.file, "Replay file")->required();
  replay->add_flag("--window", replayOptions.window, "Show it in a window");
  replay->add_option("--speed", replayOptions.speed, "With --window: this many times real speed")
      ->check(CLI::Range(0.01f, 1000.f));
  replay->add_flag("--check", replayOptions.check, "Exit non-zero unless the level was won");
  auto* solve = cli.add_subcommand("solve", "Search shots that win a level, headless, and write the win as a replay");
  SolverCommand::Request solveRequest;
  // A reference into the request, so the options bound through it below reach SolverCommand
  // together with the levels and the output paths.
  SolverOptions& so = solveRequest.options;
  solve->add_option("LEVEL", solveRequest.levels, "Build indices or scene files");
  solve->add_flag("--all", solveRequest.all, "Every level of the build list");
  solve->add_flag("--write-solutions", solveRequest.writeSolutions,
                  "Write the wins to content/solutions/ (a recorded one stays where the solver finds none)");
  solve->add_option("--out", solveRequest.out, "The replay file of a single level's win (default: SCENE.json)");
  solve->add_option("--report", solveRequest.report, "Write a Markdown table of every level's figures");
  solve->add_option("--angles", so.angles, "Aim angles of the coarse grid")->check(CLI::Range(1, 721));
  solve->add_option("--pulls", so.pulls, "Pulls of the coarse grid")->check(CLI::Range(1, 101));
  solve->add_option("--angle-range", so.angleRange, "Degrees either side of the straight launch")
      ->check(CLI::Range(0.f, 180.f));
  solve->add_option("--refine", so.refine, "Rounds of refinement around scoring shots")->check(CLI::Range(0, 8));
  solve->add_option("--beam", so.beam, "Sequences kept from one depth to the next")->check(CLI::Range(1, 100));
  solve->add_option("--depth", so.depth, "The most shots in a sequence")->check(CLI::Range(1, 50));
  solve->add_option("--budget", so.budget, "Shots simulated at most")->check(CLI::Range(1, 10'000'000));
  solve->add_option("--workers", so.workers, "Processes at once (default: every core)")->check(CLI::Range(0, 1024));
  bool noHints = false, quiet = false;
  solve->add_flag("--no-hints", noHints, "Leave the levels' solver hints unused");
  solve->add_flag("--quiet", quiet, "No progress on the error output");
  auto* view = cli.add_subcommand("view", "Show a scene file in a window");
  std::string viewScene;
  view->add_option("SCENE", viewScene, "Scene file or name")->required();

  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 also throws for --help and --version. Its exit prints the fitting text and returns 0
    // for those two, and a non-zero code for real mistakes.
    return cli.exit(e);
  }
  options.contentDir = contentDir.empty() ? DefaultContentDir() : std::filesystem::path(contentDir);
  options.dataDir = DataDir::Resolve(dataDir);
  options.seedGiven = seed->count() > 0;
  options.audioCapture = audioCapture;
  options.record = record;
  if (auto size = WindowPlacement::FromText(windowSize)) {
    options.windowWidth = size->width;
    options.windowHeight = size->height;
  }

  // A subcommand tests true when it was named on the command line. Should several be named, the
  // first test here that holds decides.
  if (*run) return RunScenario(options, script, runWindow);
  if (*replay) return PlayReplay(options, replayOptions);
  if (*solve) {
    // The command line has switches that turn hints and progress off, while the solver's options
    // say whether they are on, hence the negation.
    so.hints = !noHints;
    so.progress = !quiet;
    return SolverCommand::Run(options, solveRequest);
  }
  if (*check) return Check(options, checkPaths);
  if (*components) return Components(markdown);
  if (*view) {
    // The scene comes from the argument here, so a --level given along with it is dropped.
    options.level = -1;
    options.screenshot = options.screenshot;
    Prepare(options, true);
    Engine engine(options.contentDir);
    Platform::Install(engine, options);
    if (!engine.LoadNow(viewScene, LoadSceneMode::Single)) return 1;
    return Platform::windowLoop ? Platform::windowLoop(engine, options) : HeadlessLoop(engine, options);
  }
  return Play(options);
}

// Everything set here is shared by the whole process, so callers run it before they build the
// Engine. Without --seed the random generator is left as it is.
void App::Prepare(const AppOptions& options, bool logToStderr) {
  DataDir::current = options.dataDir;
  Log::SetEchoToStderr(logToStderr);
  Log::OpenFile(options.dataDir / "holeshot.log");
  KeyValueStore::Current().Open(options.dataDir);
  if (options.seedGiven) Random::InitState(options.seed);
}

int App::Play(const AppOptions& options) {
  Prepare(options, true);
  Engine engine(options.contentDir);
  Platform::Install(engine, options);
  ReplayRecorder* recorder = StartRecording(engine, options);
  // The level stays at -1 unless --level was given, and the parser refuses negative values. So no
  // option starts build index 0, and "--level 3" starts index 3.
  int index = options.level >= 0 ? options.level : 0;
  if (recorder) recorder->RecordLoad(index, "", false);
  // A failed load leaves before FinishRecording, so no replay file is written for it.
  if (!engine.LoadNow(index)) return 1;
  int code;
  if (!options.headless && Platform::windowLoop) {
    code = Platform::windowLoop(engine, options);
  } else {
    if (!options.headless) Log::Info("no window in this build: running the headless loop");
    code = HeadlessLoop(engine, options);
  }
  // FinishRecording stands in the condition so that the recording is written whatever the loop
  // returned. A failed write makes the exit code 1 even if the loop gave 0.
  return FinishRecording(engine, recorder, options) ? code : 1;
}

// The engine takes ownership of the recorder, so the returned pointer must not be used after the
// engine is gone. Callers run this after Platform::Install, which is what puts the recorder behind
// the platform's modules.
ReplayRecorder* App::StartRecording(Engine& engine, const AppOptions& options) {
  if (options.record.empty()) return nullptr;
  // After the input module: the frame's input is applied by the time the recorder hears of it.
  return engine.AddModule(std::make_unique<ReplayRecorder>(ReplayStart::Capture(options)));
}

// With no recorder there is nothing to write, and that counts as success, so callers can call this
// unconditionally.
bool App::FinishRecording(Engine& engine, const ReplayRecorder* recorder, const AppOptions& options) {
  if (!recorder) return true;
  Replay replay = recorder->replay();
  // Playback needs a scene to start from, given by build index or by name. A script that never
  // loads one ends up here, and the file is not written.
  if (replay.start.loadIndex < 0 && replay.start.loadScene.empty()) {
    std::cerr << options.record.string() << ": not written: the run loaded no scene before its first frame\n";
    return false;
  }
  // The outcome passes through its text form to become a plain nlohmann::json, whatever JSON type
  // RunOutcome returns.
  replay.outcome = nlohmann::json::parse(RunOutcome::Of(engine, replay.frames()).dump());
  std::string error;
  if (!replay.Save(options.record, error)) {
    std::cerr << error << '\n';
    return false;
  }
  return true;
}

// Exit code 2 means that the replay could not be played at all: unreadable file, no window or a
// failed start. Code 1 means that it ended early or missed --check. Prepare is not used: the store
// is not opened and --seed is not applied, because the starting state is taken from the replay.
int App::PlayReplay(const AppOptions& options, const ReplayOptions& request) {
  Replay replay;
  std::string error;
  if (!Replay::Load(request.file, replay, error)) {
    std::cerr << error << '\n';
    return 2;
  }
  // A different game version or different content only warns, since the replay may still play the
  // same. The hash comparison further down tells whether it did.
  if (replay.game != ReplayStart::GameVersion())
    std::cerr << request.file << ": warning: recorded by Holeshot " << replay.game << ", this is "
              << ReplayStart::GameVersion() << "; it may play otherwise\n";
  if (std::string content = ContentHash::Of(options.contentDir); replay.content != content)
    std::cerr << request.file << ": warning: recorded with other content (" << replay.content << ", here " << content
              << "); it may play otherwise\n";

  AppOptions run = options;
  // For a replay only its own --window decides, so the global --headless has no effect.
  run.headless = !request.window;
  DataDir::current = run.dataDir;
  Log::SetEchoToStderr(false);
  Log::OpenFile(run.dataDir / "holeshot.log");
  ReplayStart::Apply(replay);
  Engine engine(run.contentDir);
  Platform::Install(engine, run);
  std::function<void()> present;
  if (request.window) {
    // Two failures end in an empty function: the build has no window hook, or the hook failed and
    // left its reason in error. The message below tells them apart.
    present = Platform::runWindow ? Platform::runWindow(engine, run, error) : nullptr;
    if (!present) {
      std::cerr << "replay --window: " << (Platform::runWindow ? error : std::string("no window in this build"))
                << '\n';
      return 2;
    }
  }
  ReplayPlayer player(engine, replay);
  if (!player.Start(error)) {
    std::cerr << request.file << ": " << error << '\n';
    return 2;
  }
  // The due time is summed up from one starting point and not reset to the present, so time spent
  // stepping and drawing comes out of the wait, and a late frame is made up for by the next ones.
  // At speed 2, a frame recorded as 0.02 s moves it on by 0.01 s.
  auto due = std::chrono::steady_clock::now();
  while (player.Step()) {
    // Without a window there is no pacing: the frames run as fast as they can be simulated.
    if (!present) continue;
    present();
    // Each frame is shown for its recorded duration, shortened by the speed-up.
    due += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(replay.frameTimes[static_cast<std::size_t>(player.frame() - 1)] / request.speed));
    std::this_thread::sleep_until(due);
  }
  nlohmann::ordered_json outcome = RunOutcome::Of(engine, player.frame());
  engine.SendApplicationQuit();
  // A differing hash warns but leaves the exit code alone. A replay that holds no outcome object
  // is not compared.
  if (replay.outcome.is_object() && replay.outcome.value("hash", "") != outcome["hash"])
    std::cerr << request.file << ": warning: the state differs from the recording's (hash "
              << replay.outcome.value("hash", "") << ", here " << outcome["hash"].get<std::string>() << ")\n";
  // Standard output carries just this line; warnings and errors go to the error output, so a
  // calling program can parse the result.
  std::cout << outcome.dump() << std::endl;
  // Stopping at frame 400 of 600 gives 1 even if the level was won, with or without --check.
  if (player.frame() < replay.frames()) {
    std::cerr << request.file << ": the game quit at frame " << player.frame() << " of " << replay.frames() << '\n';
    return 1;
  }
  // Without --check a lost level still exits with 0.
  return request.check && outcome["result"] != "won" ? 1 : 0;
}

// Each frame is given the fixed frameTime, not measured time, so 600 frames hand the engine 10
// seconds however long they take. A negative frame count runs until the game asks to quit; 0 runs
// no frame.
int App::HeadlessLoop(Engine& engine, const AppOptions& options) {
  for (int frame = 0; !engine.quitRequested() && (options.frames < 0 || frame < options.frames); ++frame)
    engine.Frame(options.frameTime);
  if (!options.screenshot.empty()) {
    std::string error;
    if (!Platform::screenshot || !Platform::screenshot(options.screenshot, error)) {
      Log::Error("screenshot failed: " + (Platform::screenshot ? error : std::string("no renderer")));
      return 1;
    }
  }
  engine.SendApplicationQuit();
  return 0;
}

// Returns 0 when the script succeeded and any recording was written, 1 when either failed, and 2
// when the window or the script could not be opened. Log echo stays off in this mode.
int App::RunScenario(const AppOptions& options, const std::string& script, bool window) {
  AppOptions headless = options;
  headless.headless = !window;
  Prepare(headless, false);
  Engine engine(headless.contentDir);
  Platform::Install(engine, headless);
  ScenarioRunner runner(engine);
  ReplayRecorder* recorder = StartRecording(engine, headless);
  if (recorder)
    runner.onLoad = [recorder](int index, const std::string& scene, bool additive) {
      recorder->RecordLoad(index, scene, additive);
    };
  // The window is merely a callback after each frame, so the script's commands still decide when
  // frames run.
  if (window) {
    std::string error;
    runner.afterFrame = Platform::runWindow ? Platform::runWindow(engine, headless, error) : nullptr;
    if (!runner.afterFrame) {
      std::cerr << "run --window: " << (Platform::runWindow ? error : std::string("no window in this build")) << '\n';
      return 2;
    }
  }
  bool ok;
  if (script == "-") {
    ok = runner.Run(std::cin, std::cout);
  } else {
    std::ifstream in(script);
    if (!in) {
      std::cerr << script << ": cannot open the script\n";
      return 2;
    }
    ok = runner.Run(in, std::cout);
  }
  // FinishRecording comes first in the condition, so the recording of a failed script is written
  // too.
  return FinishRecording(engine, recorder, headless) && ok ? 0 : 1;
}

// Errors alone set the exit code; warnings are printed and counted but still give 0. An empty path
// list makes the checker take the whole content folder.
int App::Check(const AppOptions& options, const std::vector<std::string>& paths) {
  Log::SetEchoToStderr(false);
  Engine engine(options.contentDir);
  Platform::Install(engine, options);  // modules that own content settings (layer names) read them here
  ContentChecker checker(options.contentDir);
  std::vector<std::filesystem::path> files(paths.begin(), paths.end());
  int checked = 0;
  auto errors = checker.Check(files, checked);
  for (auto& e : errors) std::cout << e << '\n';
  for (auto& w : checker.warnings()) std::cout << "warning: " << w << '\n';
  std::cout << checked << " files checked, " << errors.size() << " errors, " << checker.warnings().size()
            << " warnings\n";
  return errors.empty() ? 0 : 1;
}

int App::Components(bool markdown) {
  std::cout << ComponentDocs::Generate(markdown);
  return 0;
}
