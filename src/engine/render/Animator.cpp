/*
 * Plays sprite frames and transform curves through a state machine. Update advances the current
 * state's clock, looks for one transition, writes the clip's values to the object and then calls
 * the update hooks. Play and transitions both change state through SwitchTo, which orders the exit
 * and enter hooks. Parameter values live in values_, index for index beside parameters, and
 * Initialise fills them before the setters, Play or Update go on.
 */
#include "engine/render/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MethodBinder.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"

HOLESHOT_COMPONENT(Animator);
HOLESHOT_ENUM(AnimatorParameterType, {{"Float", 0}, {"Int", 1}, {"Bool", 2}, {"Trigger", 3}});
HOLESHOT_ENUM(AnimatorConditionMode,
              {{"If", 0}, {"IfNot", 1}, {"Greater", 2}, {"Less", 3}, {"Equals", 4}, {"NotEqual", 5}});

namespace {
using PT = AnimatorParameterType;
}

// Runs its body once, whichever caller comes first, so a setter or Play used before Awake works on
// filled values and Awake does not overwrite them. An unknown default state falls back to the
// first listed one; without states current_ stays -1.
void Animator::Initialise() {
  if (initialised_) return;
  initialised_ = true;
  values_.clear();
  for (auto& p : parameters) values_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
  current_ = defaultState.empty() ? (states.empty() ? -1 : 0) : FindState(defaultState);
  if (current_ < 0 && !states.empty()) {
    Log::Warning("Animator on " + gameObject().name() + ": default state \"" + defaultState + "\" does not exist");
    current_ = 0;
  }
  stateTime_ = 0.f;
}

void Animator::Awake() { Initialise(); }

int Animator::FindState(const std::string& name) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

// Matches name and type together, so a parameter of another type counts as absent. Callers that
// accept a single type pass it twice.
int Animator::FindParameter(const std::string& name, PT a, PT b) const {
  for (std::size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name && (parameters[i].type == a || parameters[i].type == b)) return static_cast<int>(i);
  return -1;
}

// The read path: it neither initialises nor warns, so before Initialise, or for an unknown name,
// the getters fall back to false or 0.
const Animator::Value* Animator::ValueOf(const std::string& name, PT a, PT b) const {
  int i = FindParameter(name, a, b);
  if (i < 0 || static_cast<std::size_t>(i) >= values_.size()) return nullptr;
  return &values_[static_cast<std::size_t>(i)];
}

// The write path initialises first; otherwise a value set early would be replaced by the default
// later on.
Animator::Value* Animator::ValueOf(const std::string& name, PT a, PT b) {
  Initialise();
  int i = FindParameter(name, a, b);
  if (i < 0) {
    Log::Warning("Animator on " + gameObject().name() + ": parameter \"" + name + "\" does not exist");
    return nullptr;
  }
  return &values_[static_cast<std::size_t>(i)];
}

void Animator::SetBool(const std::string& name, bool value) {
  if (Value* v = ValueOf(name, PT::Bool, PT::Bool)) v->b = value;
}
void Animator::SetFloat(const std::string& name, float value) {
  if (Value* v = ValueOf(name, PT::Float, PT::Float)) v->f = value;
}
void Animator::SetInteger(const std::string& name, int value) {
  if (Value* v = ValueOf(name, PT::Int, PT::Int)) v->i = value;
}
// A trigger shares the b field with bools and stays set until Take or ResetTrigger clears it.
void Animator::SetTrigger(const std::string& name) {
  if (Value* v = ValueOf(name, PT::Trigger, PT::Trigger)) v->b = true;
}
void Animator::ResetTrigger(const std::string& name) {
  if (Value* v = ValueOf(name, PT::Trigger, PT::Trigger)) v->b = false;
}
bool Animator::GetBool(const std::string& name) const {
  // Accepts triggers as well, so a pending trigger can be read without being consumed.
  const Value* v = ValueOf(name, PT::Bool, PT::Trigger);
  return v && v->b;
}
float Animator::GetFloat(const std::string& name) const {
  const Value* v = ValueOf(name, PT::Float, PT::Float);
  return v ? v->f : 0.f;
}
int Animator::GetInteger(const std::string& name) const {
  const Value* v = ValueOf(name, PT::Int, PT::Int);
  return v ? v->i : 0;
}

std::string Animator::GetCurrentStateName() const {
  if (current_ >= 0 && static_cast<std::size_t>(current_) < states.size()) return states[current_].name;
  // Before initialisation, reports the state due to be entered first, by its configured name and
  // without checking that it exists.
  if (!initialised_ && !states.empty()) return defaultState.empty() ? states.front().name : defaultState;
  return {};
}

// Converts between seconds and passes for the callers. The fallback of 1 second keeps
// normalizedTime from dividing by zero when a clip has no length.
float Animator::clipSeconds() const {
  if (current_ < 0 || static_cast<std::size_t>(current_) >= states.size()) return 1.f;
  float length = states[current_].clip.length();
  return length > 0.f ? length : 1.f;
}

// Keeps growing past 1 while a clip loops, because stateTime_ is not wrapped: 6 frames at 12 per
// second last 0.5 s, so 1.25 s in the state gives 2.5.
float Animator::normalizedTime() const { return stateTime_ / clipSeconds(); }

// Moves the clock within the current state and shows the pose at once; no hooks run and no
// transition is tested here.
void Animator::SetNormalizedTime(float t) {
  stateTime_ = std::max(0.f, t) * clipSeconds();
  ApplyClip();
}

float Animator::GetCurrentStateSpeed() const {
  if (current_ < 0 || static_cast<std::size_t>(current_) >= states.size()) return 0.f;
  const AnimatorState& s = states[current_];
  // Stays 1 when no speed parameter is named or no float parameter has that name, so the state
  // then plays at its own speed.
  float factor = 1.f;
  if (!s.speedParameter.empty())
    if (const Value* v = ValueOf(s.speedParameter, PT::Float, PT::Float)) factor = v->f;
  return s.speed * factor;
}

// Writes into the state itself, so the new speed still applies when the state is entered again
// later.
void Animator::SetCurrentStateSpeed(float stateSpeed) {
  if (current_ >= 0 && static_cast<std::size_t>(current_) < states.size()) states[current_].speed = stateSpeed;
}

void Animator::Play(const std::string& state, float t) {
  Initialise();
  int index = FindState(state);
  if (index < 0) {
    Log::Warning("Animator on " + gameObject().name() + ": state \"" + state + "\" does not exist");
    return;
  }
  SwitchTo(index, t);
}

// The first parameter with the condition's name decides. If and IfNot read the bool value whatever
// the type; the other modes compare as floats, with an Int converted first, so an Int of 3 passes
// Greater with threshold 2.5.
bool Animator::Holds(const AnimatorCondition& c) const {
  for (std::size_t i = 0; i < parameters.size() && i < values_.size(); ++i) {
    if (parameters[i].name != c.parameter) continue;
    const Value& v = values_[i];
    float number = parameters[i].type == PT::Int ? static_cast<float>(v.i) : v.f;
    switch (c.mode) {
      case AnimatorConditionMode::If:
        return v.b;
      case AnimatorConditionMode::IfNot:
        return !v.b;
      case AnimatorConditionMode::Greater:
        return number > c.threshold;
      case AnimatorConditionMode::Less:
        return number < c.threshold;
      case AnimatorConditionMode::Equals:
        return number == c.threshold;
      case AnimatorConditionMode::NotEqual:
        return number != c.threshold;
    }
  }
  return false;  // a condition on a parameter that does not exist never holds
}

bool Animator::Ready(const AnimatorTransition& t) const {
  // Time is counted in passes, so an exitTime of 2 on a looping 0.5 s clip holds the transition
  // back until 1 s has gone by.
  if (t.hasExitTime && normalizedTime() < t.exitTime) return false;
  // Without an exit time a transition needs at least one condition, or it would fire every frame.
  if (!t.hasExitTime && t.conditions.empty()) return false;
  // With an exit time and no conditions this is true, so such a transition fires on time alone.
  return std::all_of(t.conditions.begin(), t.conditions.end(), [&](auto& c) { return Holds(c); });
}

// Transitions from any state are tried first, so they win over the current state's own ones.
// Unless canTransitionToSelf is set, one that leads to the current state is skipped; otherwise a
// lasting condition would restart that state on each update.
const AnimatorTransition* Animator::NextTransition() const {
  const std::string current = GetCurrentStateName();
  for (auto& t : transitions)
    if (t.fromAnyState() && (t.canTransitionToSelf || t.to != current) && Ready(t)) return &t;
  for (auto& t : transitions)
    if (!t.fromAnyState() && t.from == current && Ready(t)) return &t;
  return nullptr;
}

void Animator::Take(const AnimatorTransition& t) {
  // Clears the triggers named in the conditions and leaves bools as they are. This precedes the
  // target lookup, so a missing target uses up the triggers too, and it precedes the hooks, so a
  // trigger set by a hook survives.
  for (auto& c : t.conditions) {
    int i = FindParameter(c.parameter, PT::Trigger, PT::Trigger);
    if (i >= 0) values_[static_cast<std::size_t>(i)].b = false;
  }
  int target = FindState(t.to);
  if (target < 0) {
    Log::Warning("Animator on " + gameObject().name() + ": transition to missing state \"" + t.to + "\"");
    return;
  }
  SwitchTo(target, 0.f);
}

// Changes state with the hooks in order. Exit hooks run while current_ is still the old state;
// enter hooks see the new one with its clip already applied. A state that was never entered gets
// no exit call, as when Play comes before the first Update.
void Animator::SwitchTo(int state, float t) {
  if (switching_) {
    // A hook asked for another state: finish this switch first, then take that one.
    pendingState_ = state;
    pendingTime_ = t;
    return;
  }
  switching_ = true;
  if (entered_) CallHooks(Hook::Exit, current_);
  current_ = state;
  // Needs the new current_, since clipSeconds measures the clip of the current state.
  stateTime_ = std::max(0.f, t) * clipSeconds();
  ApplyClip();
  entered_ = true;
  CallHooks(Hook::Enter, current_);
  switching_ = false;
  if (pendingState_ >= 0) {
    int next = pendingState_;
    // Cleared before the recursive call; otherwise that call would find the same request again at
    // its end and never stop switching.
    pendingState_ = -1;
    SwitchTo(next, pendingTime_);
  }
}

void Animator::Update() {
  Initialise();
  if (current_ < 0) return;
  // Enters the default state on the first update, unless Play has already entered one.
  if (!entered_) {
    entered_ = true;
    ApplyClip();
    CallHooks(Hook::Enter, current_);
  }
  float dt = unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime;
  stateTime_ += dt * speed * GetCurrentStateSpeed();
  // With a negative speed, playback runs backwards and stops at the start of the state instead of
  // wrapping.
  if (stateTime_ < 0.f) stateTime_ = 0.f;
  if (const AnimatorTransition* t = NextTransition()) Take(*t);
  // Shows the advanced time when no transition fired; after a switch it writes the new state's
  // pose again.
  ApplyClip();
  CallHooks(Hook::Update, current_);
}

void Animator::ApplyClip() {
  if (current_ < 0 || static_cast<std::size_t>(current_) >= states.size()) return;
  const AnimationClip& clip = states[current_].clip;
  float length = clip.length();
  float t = stateTime_;
  // Wraps or holds a local copy, leaving stateTime_ whole for exit times. At 1.25 s a 0.5 s clip
  // shows 0.25 s when looping and 0.5 s when not.
  if (length > 0.f) t = clip.loop ? std::fmod(t, length) : std::min(t, length);
  if (!clip.frames.empty() && clip.frameRate > 0.f) {
    auto frame = static_cast<std::size_t>(std::floor(t * clip.frameRate));
    // A finished clip that does not loop lands one past the end: 0.5 s at 12 frames per second
    // gives index 6 of 6 frames, held at 5. Frames shorter than the curves also rest on their last
    // image.
    frame = std::min(frame, clip.frames.size() - 1);
    if (auto* sprite = GetComponent<SpriteRenderer>()) sprite->sprite = clip.frames[frame];
  }
  Transform& tr = transform();
  if (!clip.positionX.keys().empty()) tr.localPosition.x = clip.positionX.Evaluate(t);
  if (!clip.positionY.keys().empty()) tr.localPosition.y = clip.positionY.Evaluate(t);
  if (!clip.rotation.keys().empty()) tr.localEulerAngles.z = clip.rotation.Evaluate(t);
  if (!clip.scaleX.keys().empty()) tr.localScale.x = clip.scaleX.Evaluate(t);
  if (!clip.scaleY.keys().empty()) tr.localScale.y = clip.scaleY.Evaluate(t);
}

void Animator::CallHooks(Hook hook, int state) {
  if (state < 0 || static_cast<std::size_t>(state) >= states.size() || states[state].hooks.empty()) return;
  // Copies: a hook may change the states or the object's components.
  const std::string name = states[state].name;
  const std::vector<std::string> types = states[state].hooks;
  // Targets are gathered before the first call, so a hook that adds components does not disturb
  // the loop over the object's list.
  std::vector<Component*> targets;
  for (auto& c : gameObject().components()) {
    const TypeInfo* info = c->typeInfo();
    if (!c->destroyed() && info && std::find(types.begin(), types.end(), info->name) != types.end())
      targets.push_back(c.get());
  }
  for (Component* c : targets) {
    auto* hooks = dynamic_cast<AnimatorStateHooks*>(c);
    if (!hooks) continue;
    if (hook == Hook::Enter) hooks->OnStateEnter(*this, name);
    if (hook == Hook::Update) hooks->OnStateUpdate(*this, name);
    if (hook == Hook::Exit) hooks->OnStateExit(*this, name);
  }
}

void Animator::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("parameters", parameters);
  r.Field("states", states);
  r.Field("transitions", transitions);
  r.Field("defaultState", defaultState);
  r.Field("speed", speed);
  r.Field("unscaledTime", unscaledTime);
  // Writing currentState goes through Play, so hooks run and an unknown name logs a warning.
  r.Property<std::string>(
      "currentState", [this] { return GetCurrentStateName(); }, [this](const std::string& s) { Play(s, 0.f); });
  r.Property<float>(
      "normalizedTime", [this] { return normalizedTime(); }, [this](float t) { SetNormalizedTime(t); });
}

void Animator::Describe(ClassBuilder& t) {
  t.Summary("State machine of sprite-frame and transform clips driven by parameters.");
  t.Method("SetBool", &Animator::SetBool);
  t.Method("SetFloat", &Animator::SetFloat);
  t.Method("SetInteger", &Animator::SetInteger);
  t.Method("SetTrigger", &Animator::SetTrigger);
  t.Method("ResetTrigger", &Animator::ResetTrigger);
  t.Method("GetBool", &Animator::GetBool);
  t.Method("GetFloat", &Animator::GetFloat);
  t.Method("GetInteger", &Animator::GetInteger);
  t.Method("GetCurrentStateName", &Animator::GetCurrentStateName);
  // Play is overloaded, so the casts pick which version each registration binds.
  t.Method("Play", static_cast<void (Animator::*)(const std::string&, float)>(&Animator::Play));
  t.Method("Play", static_cast<void (Animator::*)(const std::string&)>(&Animator::Play));
}
