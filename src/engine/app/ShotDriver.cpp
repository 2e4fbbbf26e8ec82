/*
 * Turns shots and solver hints into timed input and steps the engine frame by frame. Play waits
 * until the probe reports a ball ready to shoot, puts the press, pull and release into pending_
 * under absolute frame numbers, and runs Frame until the ball has ended. Frame lets condition
 * hints add their input, queues what is due, then advances the engine. The level's state is read
 * through the installed PlayProbe; without one no shot is ever ready.
 */
#include "engine/app/ShotDriver.h"

#include <algorithm>
#include <cmath>

#include "engine/app/SolverHint.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"

namespace {
PlayProbe::Outcome Read() {
  PlayProbe* probe = PlayProbe::installed();
  return probe ? probe->Read() : PlayProbe::Outcome{};
}
std::optional<PlayProbe::Aim> Ready() {
  PlayProbe* probe = PlayProbe::installed();
  return probe ? probe->ShotReady() : std::nullopt;
}
// Turns counter-clockwise with y up: (1, 0) by 90 degrees gives (0, 1), within rounding.
Vec2 RotateDegrees(Vec2 v, float degrees) {
  float r = degrees * 3.14159265358979f / 180.f;
  float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}
// Rounds to the nearest frame: 0.5 seconds gives 30.
int Frames(float seconds) { return static_cast<int>(std::lround(seconds / ShotDriver::kFrameTime)); }
}  // namespace

ShotDriver::ShotDriver(Engine& engine) : engine_(engine) {
  // A hint is data, not behaviour: one on a screen hidden for now counts as well. The same hint
  // twice (a screen kept from an earlier scene beside the new one's) counts once.
  for (SolverHint* hint : Object::FindObjectsOfType<SolverHint>(true)) {
    bool twin = std::any_of(hints_.begin(), hints_.end(), [hint](const SolverHint* h) {
      return h->label == hint->label && h->trigger == hint->trigger && h->path == hint->path &&
             h->equals == hint->equals;
    });
    if (!twin) hints_.push_back(hint);
  }
  for (std::size_t i = 0; i < hints_.size(); ++i) {
    // Condition hints fire by themselves in Frame, so no shot chooses them. Other hints give one
    // variant per delay, and Shot::variant is the index in this list.
    if (hints_[i]->trigger == SolverHintTrigger::Condition) continue;
    for (float delay : hints_[i]->delays)
      variants_.push_back({static_cast<int>(i), delay, hints_[i]->label.empty() ? "hint" : hints_[i]->label});
  }
  // One watch per hint, whatever its trigger, so that one index serves hints_, conditions_ and
  // conditionHeld_.
  for (const SolverHint* hint : hints_) conditions_.emplace_back(paths_, hint->path);
  conditionHeld_.assign(hints_.size(), false);
}

bool ShotDriver::over() const {
  std::string result = Read().result;
  return result == "won" || result == "lost";
}

void ShotDriver::Frame() {
  // The order matters: a condition schedules input for the frame about to run. If QueueDue ran
  // first, it would miss that input, and its next call would drop it as past.
  FireConditions();
  QueueDue();
  engine_.Frame(kFrameTime);
}

void ShotDriver::FireConditions() {
  for (std::size_t i = 0; i < hints_.size(); ++i) {
    const SolverHint& hint = *hints_[i];
    if (hint.trigger != SolverHintTrigger::Condition || hint.path.empty()) continue;
    nlohmann::json value;
    std::string error;
    // A failed read counts as not holding, so the hint can fire again once the value reads right.
    bool holds = conditions_[i].Get(value, error) && value == hint.equals;
    // It fires as the value comes to read so, not on every frame that it does.
    if (holds && !conditionHeld_[i]) Schedule(hint, Time::frameCount + 1);
    conditionHeld_[i] = holds;
  }
}

void ShotDriver::Schedule(const SolverHint& hint, int firstFrame) {
  for (std::size_t i = 0; i < hint.inputs.size(); ++i) {
    const SolverHint::Input& in = hint.inputs[i];
    Pending p;
    p.frame = firstFrame + std::max(0, in.frame);
    p.target = &hint;
    p.input = static_cast<int>(i);
    if (!in.pointer.empty()) {
      p.event.kind = InputEvent::Kind::Pointer;
      p.event.action = in.pointer == "up"     ? InputEvent::Action::Up
                       : in.pointer == "move" ? InputEvent::Action::Move
                                              : InputEvent::Action::Down;
      p.fromWorld = true;
    } else {
      p.event.kind = InputEvent::Kind::Key;
      p.event.text = in.key;
      p.event.down = in.down;
    }
    pending_.push_back(p);
  }
}

void ShotDriver::Pointer(int frame, InputEvent::Action action, Vec2 world) {
  Pending p;
  p.frame = frame;
  p.event.kind = InputEvent::Kind::Pointer;
  p.event.action = action;
  p.fromWorld = true;
  p.world = world;
  pending_.push_back(p);
}

void ShotDriver::QueueDue() {
  const int next = Time::frameCount + 1;
  // In the order they were scheduled: a press comes before the release of the same frame.
  for (const Pending& p : pending_) {
    if (p.frame != next) continue;
    if (p.event.kind == InputEvent::Kind::Key) {
      Input::QueueKey(p.event.text, p.event.down);
      continue;
    }
    // Through the pointer's own path, so that a level in touch mode gets a finger.
    Input::QueuePointer(p.event.action, ScreenPoint(p));
  }
  std::erase_if(pending_, [next](const Pending& p) { return p.frame <= next; });
}

// Worked out when the input is queued, not when it is scheduled, so a press follows a target that
// has moved in between.
Vec2 ShotDriver::ScreenPoint(const Pending& p) {
  Vec2 world = p.world;
  if (p.target) {
    const SolverHint::Input& in = p.target->inputs[static_cast<std::size_t>(p.input)];
    GameObject* target = in.target.get();
    // A widget is pressed in the middle of its rect on the screen; a prop at its position.
    if (auto* rect = target ? target->GetComponent<RectTransform>() : nullptr) {
      const Rect& r = rect->screenRect();
      return {r.x + r.width / 2.f, r.y + r.height / 2.f};
    }
    world = target ? Vec2(target->transform().position()) : in.world;
  }
  return Input::worldToScreen ? Input::worldToScreen(world) : world;
}

bool ShotDriver::WaitReady(int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (Ready()) return true;
    if (over()) return false;
    Frame();
  }
  return static_cast<bool>(Ready());
}

bool ShotDriver::Play(const Shot& shot, int maxFrames) {
  // Fixed before the wait, so the frames spent waiting come out of maxFrames too.
  const int end = Time::frameCount + maxFrames;
  if (!WaitReady(maxFrames)) return false;
  std::optional<PlayProbe::Aim> aim = Ready();
  const Variant* variant =
      shot.variant >= 0 && shot.variant < static_cast<int>(variants_.size()) ? &variants_[shot.variant] : nullptr;
  const SolverHint* hint = variant ? hints_[static_cast<std::size_t>(variant->hint)] : nullptr;
  int start = Time::frameCount + 1;
  if (hint && hint->trigger == SolverHintTrigger::Ready) {
    Schedule(*hint, start + Frames(variant->delay));
    // The shot moves back until the hint has run and settled. With start 101, a delay of 0.5 s, a
    // span of 10 and a settle of 0.5 s, it becomes 101 + 30 + 10 + 1 + 30 = 172.
    start += Frames(variant->delay) + hint->span() + 1 + Frames(hint->settle);
    for (int f = Time::frameCount + 1; f < start; f = Time::frameCount + 1) Frame();
    // The frames run for the hint may have changed the aim, or left no shot to make.
    aim = Ready();
    if (!aim) return false;
  }
  Vec2 launch = RotateDegrees(aim->forward, shot.angle);
  // The pull goes against the launch: with press (0, 0), launch (0, 1), pull 0.5 and maxPull 2 the
  // pointer ends at (0, -1).
  Vec2 pulled = aim->press - launch * (std::clamp(shot.pull, 0.f, 1.f) * aim->maxPull);
  // With start 101 the move falls on frame 105 and the release on 115.
  const int release = start + kHoldFrames + kPullFrames;
  Pointer(start, InputEvent::Action::Down, aim->press);
  Pointer(start + kHoldFrames, InputEvent::Action::Move, pulled);
  Pointer(release, InputEvent::Action::Up, pulled);
  // Scheduled after the pointer's release, so with no delay the hint's input still follows it
  // within the frame.
  if (hint && hint->trigger == SolverHintTrigger::Release) Schedule(*hint, release + Frames(variant->delay));
  // The ball is in play from its release on, and the hint's input may come after it has ended.
  while (Time::frameCount <= release || !pending_.empty()) {
    if (Time::frameCount >= end) return false;
    if (over()) return true;
    Frame();
  }
  while (Time::frameCount < end) {
    if (over() || !Read().ballInPlay) return true;
    Frame();
  }
  return false;
}

void ShotDriver::PlayOut(int maxFrames) {
  for (int i = 0; i < maxFrames && !over() && !engine_.quitRequested(); ++i) Frame();
}
