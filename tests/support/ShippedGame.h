#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "engine/app/AppOptions.h"
#include "engine/app/Platform.h"
#include "engine/app/ScenarioRunner.h"
#include "engine/core/BuildList.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "game/menus/GameMenu.h"

/// A headless engine over the shipped content, as a fresh run of the game: the first scene
/// loaded is the first of the run, and the random draws start from the same seed every time.
/// A level of the build list, a script played after its load, and what the script's gets must read.
struct LevelScriptCase {
  const char* name;
  int level;
  std::string script;                  // after the load
  std::vector<nlohmann::json> values;  // what its gets read, in order
};

struct ShippedGame {
  static constexpr std::uint32_t kSeed = 20261223;
  Engine engine{HOLESHOT_CONTENT_DIR};

  ShippedGame() {
    Log::SetEchoToStderr(false);
    GameMenu::OneStartShowMenu = true;
    Random::InitState(kSeed);
    AppOptions options;
    options.headless = true;
    Platform::Install(engine, options);
  }

  /// The build indices of the shipped levels: every scene of the build list after the start scene,
  /// so that a level added to settings/build.json is covered by the tests that iterate them.
  static std::vector<int> LevelIndices() {
    BuildList list;
    std::string error;
    list.Load(HOLESHOT_CONTENT_DIR, error);
    std::vector<int> out;
    for (int i = 1; i < list.count(); ++i) out.push_back(i);
    return out;
  }

  void Seconds(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) engine.Frame(1.f / 60.f);
  }

  /// Plays on as a player who reads every help card of the big tooltip screen and closes it.
  void SecondsClosingHelpCards(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      engine.Frame(1.f / 60.f);
      GameMenu* menu = GameMenu::instance();
      if (!menu || menu->CurrentMenuState != displayStates::BigTooltipScreen) continue;
      if (GameObject* close = GameObject::FindWithTag("BigTooltipBtn"))
        if (Button* button = close->GetComponent<Button>()) button->Press();
    }
  }

  /// Runs scenario-runner lines; the answers in order, and whether every command succeeded.
  std::vector<nlohmann::json> Run(const std::string& script, bool* allOk = nullptr) {
    std::istringstream in(script);
    std::ostringstream out;
    ScenarioRunner runner(engine);
    bool ok = runner.Run(in, out);
    if (allOk) *allOk = ok;
    std::vector<nlohmann::json> answers;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) answers.push_back(nlohmann::json::parse(line));
    return answers;
  }

  /// Loads the level of the build list and runs the script after it; what its gets read, in order
  /// (calls answer null and are left out), and whether every command succeeded.
  std::vector<nlohmann::json> ValuesAfterLoad(int level, const std::string& script, bool* allOk) {
    std::vector<nlohmann::json> values;
    for (auto& a : Run(R"({"cmd":"load","index":)" + std::to_string(level) + "}\n" + script, allOk))
      if (a.contains("value") && !a["value"].is_null()) values.push_back(a["value"]);
    return values;
  }
};
