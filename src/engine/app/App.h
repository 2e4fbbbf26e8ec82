#pragma once
#include "engine/app/AppOptions.h"

class Engine;

/// The holeshot command line: play (windowed or headless), run, check, components, view.
class App final {
 public:
  int Main(int argc, char** argv);

 private:
  int Play(const AppOptions& options);
  int RunScenario(const AppOptions& options, const std::string& script, bool window);
  int Check(const AppOptions& options, const std::vector<std::string>& paths);
  int Components(bool markdown);
  void Prepare(const AppOptions& options, bool logToStderr);
  static int HeadlessLoop(Engine& engine, const AppOptions& options);
};
