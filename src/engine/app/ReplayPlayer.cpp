/*
 * Replays a recorded run on an engine. Start sets the drawing area and loads the first scene, and
 * must come before the first Step; each Step applies the events due by the coming frame and then
 * runs it at its recorded duration. next_ moves through the events once and stops at the first one
 * of a later frame, so the list must be in frame order.
 */
#include "engine/app/ReplayPlayer.h"

#include "engine/app/Platform.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"

namespace {
bool LoadEvent(Engine& engine, const ReplayEvent& e, std::string& error) {
  std::vector<std::string> errors;
  bool ok = e.loadIndex >= 0
                ? engine.LoadNow(e.loadIndex, &errors)
                : engine.LoadNow(e.loadScene, e.additive ? LoadSceneMode::Additive : LoadSceneMode::Single, &errors);
  for (auto& line : errors) error += (error.empty() ? "" : "; ") + line;
  return ok;
}
}  // namespace

bool ReplayPlayer::Start(std::string& error) {
  if (Platform::resizeScreen && (replay_.width != Screen::width || replay_.height != Screen::height))
    Platform::resizeScreen(replay_.width, replay_.height);
  if (!LoadEvent(engine_, replay_.start, error)) {
    error = "the start scene (" + replay_.StartName() + ") does not load: " + error;
    return false;
  }
  return true;
}

bool ReplayPlayer::done() const { return frame_ >= replay_.frames() || engine_.quitRequested(); }

bool ReplayPlayer::Step() {
  if (done()) return false;
  // frame_ counts from 0 and events from 1: with two frames played, events up to frame 3 are
  // applied and frameTimes[2] is used.
  const int frame = frame_ + 1;
  while (next_ < replay_.events.size() && replay_.events[next_].frame <= frame) Apply(replay_.events[next_++]);
  engine_.Frame(replay_.frameTimes[static_cast<std::size_t>(frame_)]);
  frame_ = frame;
  return true;
}

void ReplayPlayer::Apply(const ReplayEvent& e) {
  switch (e.kind) {
    case ReplayEvent::Kind::Input:
      Input::Queue(e.input);
      break;
    case ReplayEvent::Kind::Touches:
      Input::QueueTouches(e.touches);
      break;
    case ReplayEvent::Kind::Pause:
      engine_.SendApplicationPause(e.paused);
      break;
    case ReplayEvent::Kind::Screen:
      if (Platform::resizeScreen) Platform::resizeScreen(e.width, e.height);
      break;
    case ReplayEvent::Kind::Load: {
      std::string error;
      // A load that fails in mid-run is logged and the replay goes on, while a failed start scene
      // makes Start return false.
      if (!LoadEvent(engine_, e, error))
        Log::Error("replay: a scene of frame " + std::to_string(e.frame) + ": " + error);
      break;
    }
  }
}
