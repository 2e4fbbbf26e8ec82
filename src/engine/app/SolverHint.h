#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/app/SolverHintTrigger.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"

class GameObject;

/// A level designer's hint to the shot solver, kept in the level's scene: input the solver may add
/// to a shot (touch a prop some time after the release, or before the press), or input it always
/// gives when a value of the game reads as given (close a help bubble). It does nothing in play.
class SolverHint final : public Component {
 public:
  /// One input event, `frame` frames after the hint fires.
  struct Input {
    int frame = 0;
    /// "down", "move" or "up" of the pointer; empty for a key.
    std::string pointer;
    /// Where the pointer is: on `target` when set, else at `world`.
    Ref<GameObject> target;
    Vec2 world;
    /// A key by its lower-case name, pressed (`down`) or released.
    std::string key;
    bool down = true;
    void Reflect(Reflector& r);
  };

  /// Names the hint in the solver's report.
  std::string label;
  SolverHintTrigger trigger = SolverHintTrigger::Release;
  /// Release and Ready: seconds after the trigger; the solver tries each as a shot of its own, and
  /// the shot without the hint too.
  std::vector<float> delays{0.f};
  /// Condition: the path (as the scenario runner reads it) and the value that fires the hint, each
  /// time the path comes to read it.
  std::string path;
  nlohmann::json equals;
  std::vector<Input> inputs;

  /// The frame of the last input (0 without any).
  int span() const;

  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);
};
