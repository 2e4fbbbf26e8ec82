#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/AnimatorParameter.h"
#include "engine/render/AnimatorState.h"
#include "engine/render/AnimatorStateHooks.h"
#include "engine/render/AnimatorTransition.h"

/// A state machine of clips driven by parameters. Each Update it advances the current state's
/// time, takes the first transition whose conditions hold (from any state first, then from the
/// current one, in listed order), applies the clip (sprite frame on the object's SpriteRenderer,
/// transform curves on the object) and calls the state hooks.
class Animator final : public Component {
 public:
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  /// The state entered first; empty for the first listed state.
  std::string defaultState;
  /// Multiplies the playback speed of every state.
  float speed = 1.f;
  /// Animates with unscaled time (menus that move while the game is paused).
  bool unscaledTime = false;

  void SetBool(const std::string& name, bool value);
  void SetFloat(const std::string& name, float value);
  void SetInteger(const std::string& name, int value);
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool GetBool(const std::string& name) const;
  float GetFloat(const std::string& name) const;
  int GetInteger(const std::string& name) const;

  /// Name of the current state; empty without states.
  std::string GetCurrentStateName() const;
  bool IsInState(const std::string& name) const { return GetCurrentStateName() == name; }
  /// Time in the current state in passes of its clip (1 = one full pass; a clip of no length counts one second).
  float normalizedTime() const;
  void SetNormalizedTime(float normalizedTime);
  /// Playback speed of the current state: its speed times its speed parameter (not the animator's speed).
  float GetCurrentStateSpeed() const;
  /// Sets the current state's own speed.
  void SetCurrentStateSpeed(float stateSpeed);
  /// Switches to the state at once (exit and enter hooks run), from the given normalized time.
  void Play(const std::string& state, float normalizedTime);
  void Play(const std::string& state) { Play(state, 0.f); }

  void Awake() override;
  void Update() override;

  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 private:
  struct Value {
    float f = 0.f;
    int i = 0;
    bool b = false;
  };
  enum class Hook { Enter, Update, Exit };

  void Initialise();
  int FindState(const std::string& name) const;
  int FindParameter(const std::string& name, AnimatorParameterType a, AnimatorParameterType b) const;
  Value* ValueOf(const std::string& name, AnimatorParameterType a, AnimatorParameterType b);
  const Value* ValueOf(const std::string& name, AnimatorParameterType a, AnimatorParameterType b) const;
  bool Holds(const AnimatorCondition& c) const;
  bool Ready(const AnimatorTransition& t) const;
  const AnimatorTransition* NextTransition() const;
  void Take(const AnimatorTransition& t);
  void SwitchTo(int state, float normalizedTime);
  void ApplyClip();
  void CallHooks(Hook hook, int state);
  float clipSeconds() const;

  std::vector<Value> values_;
  int current_ = -1;
  float stateTime_ = 0.f;
  bool initialised_ = false;
  bool entered_ = false;
  bool switching_ = false;
  int pendingState_ = -1;
  float pendingTime_ = 0.f;
};
