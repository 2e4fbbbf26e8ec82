/*
 * Builds line strips from points with a width and a colour, and checks both results of a build:
 * the triangles, and the rows of pixels held as spans. Each build takes the points, whether the
 * line closes into a loop, and a view that limits what is produced. The first tests count pieces
 * after changing one input at a time. The later ones count covered pixels and compare the colours
 * and edges of the spans.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/LineMesh.h"

namespace {

using Point = LineMesh::Point;

const SDL_FRect kMeshScreen{0, 0, 540, 960};

std::vector<Point> Line(std::vector<Vec2> at, Color color = Color::white()) {
  std::vector<Point> out;
  for (Vec2 p : at) out.push_back({p, 4.f, color});
  return out;
}

// Each piece is a quad of two triangles, which takes six indices.
std::size_t Pieces(const LineMesh& mesh) { return mesh.indices().size() / 6; }

TEST(LineMeshTest, PiecesWhollyOffScreenAreLeftOutAndTheRestKept) {
  LineMesh mesh;
  // Straight along x, so no piece is cut: on screen, crossing the right edge, wholly past it.
  mesh.Build(Line({{100, 100}, {300, 100}, {700, 100}, {900, 100}}), false, kMeshScreen);
  EXPECT_EQ(Pieces(mesh), 2u);
  mesh.Build(Line({{600, 100}, {900, 100}}), false, kMeshScreen);
  EXPECT_EQ(Pieces(mesh), 0u) << "nothing on screen";
  // A view without size turns the culling off, so a line past the screen edge is still built.
  mesh.Build(Line({{600, 100}, {900, 100}}), false, SDL_FRect{0, 0, 0, 0});
  EXPECT_EQ(Pieces(mesh), 1u) << "no view given: everything is drawn";
}

TEST(LineMeshTest, AnyChangeOfPointsColourLoopOrViewBuildsTheStripAgain) {
  // One mesh is rebuilt throughout, so a result wrongly kept from the previous build fails the
  // next check.
  LineMesh mesh;
  std::vector<Point> line = Line({{100, 100}, {300, 100}, {300, 300}, {100, 300}});
  mesh.Build(line, false, kMeshScreen);
  ASSERT_EQ(Pieces(mesh), 3u);
  mesh.Build(line, true, kMeshScreen);
  EXPECT_EQ(Pieces(mesh), 4u) << "closed";

  line[2].position = {300, 250};
  mesh.Build(line, true, kMeshScreen);
  // Each point adds two vertices, one on either side of the line, so point 2 owns numbers 4 and 5.
  // Their mean is the point's y of 250, hence a sum of 500.
  EXPECT_FLOAT_EQ(mesh.vertices()[4].position.y + mesh.vertices()[5].position.y, 500.f) << "moved point";

  line[0].color = {1.f, 0.f, 0.f, 1.f};
  mesh.Build(line, true, kMeshScreen);
  EXPECT_EQ(mesh.vertices()[0].color.g, 0) << "new colour";

  std::size_t all = Pieces(mesh);
  mesh.Build(line, true, SDL_FRect{1000, 1000, 10, 10});
  EXPECT_EQ(Pieces(mesh), 0u) << "new view";
  mesh.Build(line, true, kMeshScreen);
  EXPECT_EQ(Pieces(mesh), all);
}

/// How many times each pixel of the screen is covered by the strip's rows of pixels.
std::vector<int> MeshCoverage(LineMesh& mesh) {
  // The index y * 540 + x holds only for rects within the screen, so meshes passed here must be
  // built with kMeshScreen as their view.
  std::vector<int> count(540 * 960, 0);
  for (const SDL_FRect& r : mesh.spans().rects())
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x) ++count[y * 540 + x];
  return count;
}

TEST(LineMeshTest, RowsOfPixelsCoverTheStripOnceWithItsWidth) {
  // Diagonals cut into many pieces by a colour change, bends both ways, and a loop: pieces meet
  // without overlap or gap.
  struct Case {
    const char* name;
    std::vector<Vec2> at;
    bool loop;
  };
  const Case cases[] = {
      {"zigzag", {{40, 50}, {300, 400}, {120, 700}, {500, 900}}, false},
      {"closed", {{100, 100}, {400, 130}, {430, 500}, {90, 420}}, true},
  };
  for (const auto& c : cases) {
    LineMesh mesh;
    std::vector<Point> line;
    // The size is read before the point is added, so colours alternate from grey to white and
    // every segment contains a colour change.
    for (Vec2 p : c.at) line.push_back({p, 6.5f, line.size() % 2 ? Color::white() : Color(0.5f, 0.5f, 0.5f)});
    mesh.Build(line, c.loop, kMeshScreen);
    ASSERT_GT(mesh.indices().size() / 6, 40u) << c.name;
    float length = 0.f;
    // A loop has one segment more than an open line, and the modulo leads it from the last point
    // back to the first: four points give four segments.
    for (std::size_t i = 0; i + 1 < c.at.size() + (c.loop ? 1 : 0); ++i)
      length += Vec2::Distance(c.at[i], c.at[(i + 1) % c.at.size()]);
    int covered = 0, twice = 0;
    for (int n : MeshCoverage(mesh)) {
      covered += n > 0;
      twice += n > 1;
    }
    EXPECT_EQ(twice, 0) << c.name;
    // Length times width is the area of a straight strip. The 3% leaves room for the bends, the
    // ends and whole pixels.
    EXPECT_NEAR(static_cast<float>(covered), length * 6.5f, length * 6.5f * 0.03f) << c.name;
  }
}

TEST(LineMeshTest, AColourChangeBecomesStepsAlongTheLine) {
  LineMesh mesh;
  mesh.Build({{{20, 100}, 8.f, Color::red()}, {{520, 100}, 8.f, Color::blue()}}, false, kMeshScreen);
  const auto& runs = mesh.spans().runs();
  ASSERT_GE(runs.size(), 16u) << "a straight line is not cut for its shape, but for its colours";
  EXPECT_GT(runs.front().color.r, 230);
  EXPECT_GT(runs.back().color.b, 230);
  // Red may stay level or fall from one run to the next but never rise, so the steps follow the
  // line from its red end to its blue one.
  for (std::size_t i = 1; i < runs.size(); ++i) EXPECT_LE(runs[i].color.r, runs[i - 1].color.r) << i;
}

TEST(LineMeshTest, RowsOfPixelsStayInsideTheView) {
  LineMesh mesh;
  mesh.Build(Line({{-400, -300}, {900, 1300}}), false, SDL_FRect{10, 20, 200, 300});
  // The line does cross this view, entering its left edge near y = 205. Without this check an
  // empty result would pass the loop below unnoticed.
  ASSERT_FALSE(mesh.spans().rects().empty());
  for (const SDL_FRect& r : mesh.spans().rects()) {
    EXPECT_GE(r.x, 10.f);
    EXPECT_GE(r.y, 20.f);
    EXPECT_LE(r.x + r.w, 210.f);
    EXPECT_LE(r.y + r.h, 320.f);
  }
}

}  // namespace
