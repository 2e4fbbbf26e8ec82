/*
 * Gathers frame durations in seconds and writes them to the log as one-line summaries in
 * milliseconds. Add feeds two pairs of lists: one grows for the whole run until Finish sums it up,
 * the other is emptied each time its frames add up to a second. Both go through Summary, whose
 * percentiles sort copies, so the lists keep their order.
 */
#include "engine/app/FrameTimes.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

#include "engine/core/Log.h"

namespace {
// The value below which the given share of the times lie (nearest rank), in milliseconds.
double Percentile(std::vector<double> times, double share) {
  std::sort(times.begin(), times.end());
  // Adding 0.5 rounds to the nearest index: ten times with share 0.95 give 8.55 + 0.5, cut to 9,
  // the last. The list must not be empty, as size() - 1 would wrap around.
  auto rank = static_cast<std::size_t>(share * static_cast<double>(times.size() - 1) + 0.5);
  return times[std::min(rank, times.size() - 1)] * 1000.0;
}
}  // namespace

void FrameTimes::Add(double frame, double work) {
  allFrames_.push_back(frame);
  allWork_.push_back(work);
  if (!everySecond_) return;
  secondFrames_.push_back(frame);
  secondWork_.push_back(work);
  secondSpent_ += frame;
  if (secondSpent_ < 1.0) return;
  Log::Info("frame times: " + Summary(secondFrames_, secondWork_));
  secondFrames_.clear();
  secondWork_.clear();
  secondSpent_ = 0.0;
}

void FrameTimes::Finish() {
  if (!allFrames_.empty()) Log::Info("frame times of the run: " + Summary(allFrames_, allWork_));
}

std::string FrameTimes::Summary(const std::vector<double>& frames, const std::vector<double>& work) {
  if (frames.empty()) return {};
  double total = std::accumulate(frames.begin(), frames.end(), 0.0);
  char line[256];
  std::snprintf(line, sizeof line,
                "%zu frames in %.2f s (%.1f per second); frame median %.2f ms, 95th %.2f ms, max %.2f ms; "
                "work median %.2f ms, 95th %.2f ms, max %.2f ms",
                frames.size(), total, total > 0.0 ? static_cast<double>(frames.size()) / total : 0.0,
                Percentile(frames, 0.5), Percentile(frames, 0.95), Percentile(frames, 1.0), Percentile(work, 0.5),
                Percentile(work, 0.95), Percentile(work, 1.0));
  return line;
}
