#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/FrameTimes.h"

namespace {

// Twenty frames of 10 ms with one slow one: the median and the 95th are the ordinary frame, the
// maximum is the slow one, and the rate counts every frame.
TEST(FrameTimesTest, SummaryGivesRateMedianNinetyFifthAndMaximum) {
  std::vector<double> frames(19, 0.010), work(19, 0.004);
  frames.push_back(0.050);
  work.push_back(0.045);
  std::string line = FrameTimes::Summary(frames, work);
  EXPECT_NE(line.find("20 frames in 0.24 s (83.3 per second)"), std::string::npos) << line;
  EXPECT_NE(line.find("frame median 10.00 ms, 95th 10.00 ms, max 50.00 ms"), std::string::npos) << line;
  EXPECT_NE(line.find("work median 4.00 ms, 95th 4.00 ms, max 45.00 ms"), std::string::npos) << line;
  EXPECT_EQ(FrameTimes::Summary({}, {}), "");
}

}  // namespace
