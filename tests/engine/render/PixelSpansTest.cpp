/*
 * Checks how convex shapes turn into rects of whole pixels, grouped into runs of one colour.
 * AddConvex appends a shape's rects to those already held, cut to the given bounds. The tests
 * paint the rects onto a counting grid to see which pixels are covered, and how often, then look
 * at the rects and runs themselves. Shapes that share edges must neither overlap nor leave gaps,
 * since a translucent colour would show both.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/render/PixelSpans.h"

namespace {

constexpr int kSize = 48;
const SDL_Rect kGrid{0, 0, kSize, kSize};
const SDL_Color kWhite{255, 255, 255, 255};

/// How many times each pixel of the grid is covered by the spans' rects.
std::vector<int> SpanCoverage(const PixelSpans& spans) {
  std::vector<int> count(kSize * kSize, 0);
  for (const SDL_FRect& r : spans.rects())
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x) ++count[y * kSize + x];
  return count;
}

// A pixel covered twice counts once here, so tests that look for overlaps use SpanCoverage
// directly.
int Covered(const PixelSpans& spans) {
  int n = 0;
  for (int c : SpanCoverage(spans)) n += c > 0;
  return n;
}

struct ShapeCase {
  const char* name;
  std::vector<SDL_FPoint> corners;
  SDL_Rect bounds;
  int pixels;
};

TEST(PixelSpansTest, APixelIsCoveredWhenItsCentreIsInsideOrOnATopOrLeftEdge) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Pixel x has its centre at x + 0.5. From 0.4 to 1.6 lie the centres 0.5 and 1.5, so 2 by 2
  // pixels; from 0.6 to 1.4 there is none. From 0.5 to 2.5 the first edge counts and the last does
  // not, again 2 by 2. In the triangle the centres on the slanted edge are out, which leaves rows
  // of 3, 2 and 1.
  const ShapeCase cases[] = {
      {"whole pixels", {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, kGrid, 4},
      {"reaching past the centres", {{0.4f, 0.4f}, {1.6f, 0.4f}, {1.6f, 1.6f}, {0.4f, 1.6f}}, kGrid, 4},
      {"missing every centre", {{0.6f, 0.6f}, {1.4f, 0.6f}, {1.4f, 1.4f}, {0.6f, 1.4f}}, kGrid, 0},
      {"edges through centres: top and left in, bottom and right out",
       {{0.5f, 0.5f}, {2.5f, 0.5f}, {2.5f, 2.5f}, {0.5f, 2.5f}},
       kGrid,
       4},
      {"triangle, either turn", {{0, 4}, {4, 0}, {0, 0}}, kGrid, 6},
      {"cut to the bounds", {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}}, {0, 0, 3, 3}, 9},
      {"wholly outside the bounds", {{10, 10}, {12, 10}, {12, 12}}, {0, 0, 3, 3}, 0},
      {"no area", {{1, 1}, {5, 5}, {9, 9}}, kGrid, 0},
      {"a corner that is not a number", {{0, 0}, {4, 0}, {nan, 4}, {0, 4}}, kGrid, 0},
      {"fewer than three corners", {{0, 0}, {40, 40}}, kGrid, 0},
  };
  for (const auto& c : cases) {
    PixelSpans spans;
    spans.AddConvex(c.corners.data(), static_cast<int>(c.corners.size()), kWhite, c.bounds);
    EXPECT_EQ(Covered(spans), c.pixels) << c.name;
  }
}

TEST(PixelSpansTest, ShapesSharingEdgesCoverEveryPixelOnceAndLeaveNoGap) {
  // A convex polygon, then the same polygon cut into a fan around an inner point and into quads
  // through the middles of its sides: the pieces must cover exactly the polygon's pixels, once.
  const SDL_FPoint centre{21.37f, 19.91f}, inner{23.13f, 18.29f};
  std::vector<SDL_FPoint> ring;
  for (int i = 0; i < 7; ++i) {
    double a = 0.3 + i * 2.0 * 3.14159265358979 / 7.0;
    ring.push_back(
        {centre.x + 17.3f * static_cast<float>(std::cos(a)), centre.y + 16.1f * static_cast<float>(std::sin(a))});
  }
  PixelSpans whole;
  whole.AddConvex(ring.data(), 7, kWhite, kGrid);
  // Guards against comparing empty results: a polygon that covered nothing would match pieces that
  // cover nothing.
  ASSERT_GT(Covered(whole), 600);

  PixelSpans fan, quads;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    SDL_FPoint a = ring[i], b = ring[(i + 1) % ring.size()], c = ring[(i + 2) % ring.size()];
    const SDL_FPoint triangle[3] = {inner, a, b};
    fan.AddConvex(triangle, 3, kWhite, kGrid);
    // Each quad takes a corner with half of both its sides. The next quad computes the shared
    // middle from the same two corners, so both use identical coordinates for their common edge.
    SDL_FPoint ab{(a.x + b.x) / 2, (a.y + b.y) / 2}, bc{(b.x + c.x) / 2, (b.y + c.y) / 2};
    const SDL_FPoint quad[4] = {inner, ab, b, bc};
    quads.AddConvex(quad, 4, kWhite, kGrid);
  }
  for (const PixelSpans* pieces : {&fan, &quads}) {
    // The whole polygon is the reference. Counting doubled, missing and extra pixels apart shows
    // which way a shared edge went wrong.
    std::vector<int> expected = SpanCoverage(whole), actual = SpanCoverage(*pieces);
    int twice = 0, missing = 0, extra = 0;
    for (std::size_t i = 0; i < actual.size(); ++i) {
      twice += actual[i] > 1;
      missing += expected[i] == 1 && actual[i] == 0;
      extra += expected[i] == 0 && actual[i] > 0;
    }
    const char* name = pieces == &fan ? "fan" : "quads";
    EXPECT_EQ(twice, 0) << name;
    EXPECT_EQ(missing, 0) << name;
    EXPECT_EQ(extra, 0) << name;
  }
}

TEST(PixelSpansTest, LikeRowsMergeAndShapesOfOneColourShareARun) {
  PixelSpans spans;
  // From y = 1 to 11 there are ten rows with the same left and right ends, so they can merge into
  // one rect 10 high.
  const SDL_FPoint tall[4] = {{2, 1}, {6, 1}, {6, 11}, {2, 11}};
  spans.AddConvex(tall, 4, kWhite, kGrid);
  ASSERT_EQ(spans.rects().size(), 1u) << "ten equal rows are one rect";
  EXPECT_EQ(spans.rects()[0].h, 10.f);

  const SDL_Color red{255, 0, 0, 255};
  const SDL_FPoint other[4] = {{10, 1}, {14, 1}, {14, 3}, {10, 3}};
  // The same colour follows directly, so this shape joins the first run, which then counts two
  // rects.
  spans.AddConvex(other, 4, kWhite, kGrid);
  spans.AddConvex(other, 4, red, kGrid);
  // White again, but red was drawn in between. Joining the first run would draw this shape before
  // the red one, so it starts a third run.
  spans.AddConvex(other, 4, kWhite, kGrid);
  ASSERT_EQ(spans.runs().size(), 3u) << "white, red, white: runs stay in drawing order";
  EXPECT_EQ(spans.runs()[0].count, 2u);
  EXPECT_EQ(spans.runs()[1].color.g, 0);
  // A run names a stretch of rects by its first index and its count, and the last run has to reach
  // exactly to the end of the list.
  EXPECT_EQ(spans.runs()[2].first + spans.runs()[2].count, spans.rects().size());

  spans.Clear();
  EXPECT_TRUE(spans.rects().empty());
  EXPECT_TRUE(spans.runs().empty());
}

}  // namespace
