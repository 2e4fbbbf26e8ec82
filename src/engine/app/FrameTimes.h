#pragma once
#include <string>
#include <vector>

/// Frame times of the window loop, for a player's slow machine to be diagnosed from the log:
/// how long each frame took whole (events, the engine's frame, drawing and showing it, any wait)
/// and how much of it was work. Summed up every second with --fps, and always once at the end.
class FrameTimes final {
 public:
  /// With `everySecond`, a line is written for each second of frames; otherwise only Finish writes.
  explicit FrameTimes(bool everySecond) : everySecond_(everySecond) {}

  /// One frame: its whole duration and the part spent working, in seconds.
  void Add(double frame, double work);
  /// The summary line of everything added (nothing when no frame was added).
  void Finish();
  /// "N frames in T s (F per second); frame median M ms, 95th P ms, max X ms; work median ..." of
  /// the given frames; empty for none.
  static std::string Summary(const std::vector<double>& frames, const std::vector<double>& work);

 private:
  bool everySecond_;
  double secondSpent_ = 0.0;
  std::vector<double> secondFrames_, secondWork_;
  std::vector<double> allFrames_, allWork_;
};
