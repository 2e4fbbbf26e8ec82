#include "engine/app/App.h"

#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>

#include "engine/app/ComponentDocs.h"
#include "engine/app/ContentChecker.h"
#include "engine/app/DataDir.h"
#include "engine/app/Platform.h"
#include "engine/app/ScenarioRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/store/KeyValueStore.h"

namespace {
std::filesystem::path DefaultContentDir() {
  if (const char* env = std::getenv("HOLESHOT_CONTENT"); env && *env) return env;
  return HOLESHOT_CONTENT_DIR;
}
}  // namespace

int App::Main(int argc, char** argv) {
  CLI::App cli{"Holeshot: pull the ball back, aim, let go and sink it in the holes."};
  cli.set_version_flag("--version", "Holeshot 0.1");
  cli.fallthrough();  // the global options may also follow a subcommand
  AppOptions options;
  std::string contentDir, dataDir;
  cli.add_option("--level", options.level, "Start this level (build index)")->check(CLI::NonNegativeNumber);
  cli.add_flag("--fullscreen", options.fullscreen, "Start in full screen");
  cli.add_flag("--headless", options.headless, "No window and no sound device");
  cli.add_flag("--no-vsync", options.noVsync, "Run the window uncapped: no vsync, no wait between frames");
  cli.add_flag("--fps", options.fps, "Log the window's frame times every second");
  cli.add_option("--data-dir", dataDir, "Folder of the saved progress and the log");
  cli.add_option("--content", contentDir, "Content folder");
  auto* seed = cli.add_option("--seed", options.seed, "Seed of the random generator");
  cli.add_option("--frames", options.frames, "Run this many frames, then quit")->check(CLI::NonNegativeNumber);
  cli.add_option("--screenshot", options.screenshot, "Save the last frame to this PNG file");
  std::string audioCapture;
  cli.add_option("--audio-capture", audioCapture, "Write the game's sound to this WAV file instead of a device");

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
  auto* view = cli.add_subcommand("view", "Show a scene file in a window");
  std::string viewScene;
  view->add_option("SCENE", viewScene, "Scene file or name")->required();

  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return cli.exit(e);
  }
  options.contentDir = contentDir.empty() ? DefaultContentDir() : std::filesystem::path(contentDir);
  options.dataDir = DataDir::Resolve(dataDir);
  options.seedGiven = seed->count() > 0;
  options.audioCapture = audioCapture;

  if (*run) return RunScenario(options, script, runWindow);
  if (*check) return Check(options, checkPaths);
  if (*components) return Components(markdown);
  if (*view) {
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
  int index = options.level >= 0 ? options.level : 0;
  if (!engine.LoadNow(index)) return 1;
  if (!options.headless && Platform::windowLoop) return Platform::windowLoop(engine, options);
  if (!options.headless) Log::Info("no window in this build: running the headless loop");
  return HeadlessLoop(engine, options);
}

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

int App::RunScenario(const AppOptions& options, const std::string& script, bool window) {
  AppOptions headless = options;
  headless.headless = !window;
  Prepare(headless, false);
  Engine engine(headless.contentDir);
  Platform::Install(engine, headless);
  ScenarioRunner runner(engine);
  if (window) {
    std::string error;
    runner.afterFrame = Platform::runWindow ? Platform::runWindow(engine, headless, error) : nullptr;
    if (!runner.afterFrame) {
      std::cerr << "run --window: " << (Platform::runWindow ? error : std::string("no window in this build")) << '\n';
      return 2;
    }
  }
  if (script == "-") return runner.Run(std::cin, std::cout) ? 0 : 1;
  std::ifstream in(script);
  if (!in) {
    std::cerr << script << ": cannot open the script\n";
    return 2;
  }
  return runner.Run(in, std::cout) ? 0 : 1;
}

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
