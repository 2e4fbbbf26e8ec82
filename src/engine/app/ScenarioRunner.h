#pragma once
#include <functional>
#include <iosfwd>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/app/PathEvaluator.h"

class Engine;

/// The headless scenario runner: one JSON command per line in, one JSON answer per line out.
class ScenarioRunner final {
 public:
  explicit ScenarioRunner(Engine& engine) : engine_(engine) {}

  /// Answers every line of the input in order; false when any command failed.
  bool Run(std::istream& in, std::ostream& out);
  /// One command; never throws.
  nlohmann::json Execute(const std::string& line);
  float frameTime() const { return frameTime_; }
  /// Called after every frame the script advances (a window shows it).
  std::function<void()> afterFrame;
  void SetFrameTime(float dt) { frameTime_ = dt; }
  /// Told of every scene the script has loaded (a recording keeps them).
  std::function<void(int buildIndex, const std::string& scene, bool additive)> onLoad;

 private:
  nlohmann::json Dispatch(const nlohmann::json& cmd);
  nlohmann::json Load(const nlohmann::json& cmd);
  nlohmann::json Frames(int n);
  nlohmann::json Seconds(double t);
  nlohmann::json Pointer(const nlohmann::json& cmd);
  nlohmann::json Touches(const nlohmann::json& cmd);
  nlohmann::json Call(const nlohmann::json& cmd);
  nlohmann::json Find(const nlohmann::json& cmd);
  bool ScreenPoint(const nlohmann::json& cmd, Vec2& out, std::string& error);

  Engine& engine_;
  PathEvaluator paths_;
  float frameTime_ = 1.f / 60.f;
};
