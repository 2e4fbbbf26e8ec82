#pragma once
#include <memory>

#include "engine/app/AppOptions.h"

class Engine;
class ReplayRecorder;

/// What `holeshot replay` was asked for.
struct ReplayOptions {
  std::string file;
  bool window = false;
  float speed = 1.f;
  bool check = false;
};

/// The holeshot command line: play (windowed or headless), run, check, components, view.
class App final {
 public:
  int Main(int argc, char** argv);

 private:
  int Play(const AppOptions& options);
  int RunScenario(const AppOptions& options, const std::string& script, bool window);
  int Check(const AppOptions& options, const std::vector<std::string>& paths);
  int Components(bool markdown);
  int PlayReplay(const AppOptions& options, const ReplayOptions& replay);
  void Prepare(const AppOptions& options, bool logToStderr);
  static int HeadlessLoop(Engine& engine, const AppOptions& options);
  /// Adds a recorder when the options ask for one; null otherwise.
  static ReplayRecorder* StartRecording(Engine& engine, const AppOptions& options);
  /// Writes the recording with the outcome the run ended with; false (said on stderr) when it fails.
  static bool FinishRecording(Engine& engine, const ReplayRecorder* recorder, const AppOptions& options);
};
