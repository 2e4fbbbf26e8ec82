/*
 * Collects input, pauses, size changes, loads and frame durations into one Replay. NextFrame is
 * the count of durations plus one, so events noted before BeginFrame adds a duration belong to the
 * frame about to run. The input callback captures this, so the recorder must stay where it is
 * while it records, and the destructor clears the callback.
 */
#include "engine/app/ReplayRecorder.h"

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

ReplayRecorder::ReplayRecorder(Replay header)
    : replay_(std::move(header)), width_(replay_.width), height_(replay_.height) {
  Input::frameInput = [this](const std::vector<InputEvent>& events, const std::vector<Touch>* touches) {
    // Input is applied at the very start of a frame, before this module hears of the frame.
    for (const InputEvent& e : events) {
      ReplayEvent r;
      r.frame = NextFrame();
      r.kind = ReplayEvent::Kind::Input;
      r.input = e;
      replay_.events.push_back(std::move(r));
    }
    if (touches) {
      ReplayEvent r;
      r.frame = NextFrame();
      r.kind = ReplayEvent::Kind::Touches;
      r.touches = *touches;
      replay_.events.push_back(std::move(r));
    }
  };
}

ReplayRecorder::~ReplayRecorder() { Input::frameInput = nullptr; }

void ReplayRecorder::RecordLoad(int buildIndex, const std::string& scene, bool additive) {
  ReplayEvent load = ReplayEvent::Load(NextFrame(), buildIndex, scene, additive);
  // Only the first non-additive load before any frame becomes the start; a second one before frame
  // 1 is kept as an event of frame 1.
  if (!started_ && replay_.frames() == 0 && !additive) {
    replay_.start = load;
    started_ = true;
    return;
  }
  replay_.events.push_back(load);
}

void ReplayRecorder::BeginFrame() {
  if (Screen::width != width_ || Screen::height != height_) {
    width_ = Screen::width;
    height_ = Screen::height;
    ReplayEvent r;
    r.frame = NextFrame();
    r.kind = ReplayEvent::Kind::Screen;
    r.width = width_;
    r.height = height_;
    replay_.events.push_back(r);
  }
  // Added after the size event, because it moves NextFrame on: with two durations stored that
  // event gets frame 3, and after this line it would get 4.
  replay_.frameTimes.push_back(Time::unscaledDeltaTime);
}

void ReplayRecorder::ApplicationPause(bool paused) {
  ReplayEvent r;
  r.frame = NextFrame();
  r.kind = ReplayEvent::Kind::Pause;
  r.paused = paused;
  replay_.events.push_back(r);
}
