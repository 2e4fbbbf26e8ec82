#include <gtest/gtest.h>

#include <vector>

#include "engine/render/LineMesh.h"

namespace {

using Point = LineMesh::Point;

const SDL_FRect kScreen{0, 0, 540, 960};

std::vector<Point> Line(std::vector<Vec2> at, Color color = Color::white()) {
  std::vector<Point> out;
  for (Vec2 p : at) out.push_back({p, 4.f, color});
  return out;
}

std::size_t Pieces(const LineMesh& mesh) { return mesh.indices().size() / 6; }

TEST(LineMeshTest, PiecesWhollyOffScreenAreLeftOutAndTheRestKept) {
  LineMesh mesh;
  // Straight along x, so no piece is cut: on screen, crossing the right edge, wholly past it.
  mesh.Build(Line({{100, 100}, {300, 100}, {700, 100}, {900, 100}}), false, kScreen);
  EXPECT_EQ(Pieces(mesh), 2u);
  mesh.Build(Line({{600, 100}, {900, 100}}), false, kScreen);
  EXPECT_EQ(Pieces(mesh), 0u) << "nothing on screen";
  mesh.Build(Line({{600, 100}, {900, 100}}), false, SDL_FRect{0, 0, 0, 0});
  EXPECT_EQ(Pieces(mesh), 1u) << "no view given: everything is drawn";
}

TEST(LineMeshTest, AnyChangeOfPointsColourLoopOrViewBuildsTheStripAgain) {
  LineMesh mesh;
  std::vector<Point> line = Line({{100, 100}, {300, 100}, {300, 300}, {100, 300}});
  mesh.Build(line, false, kScreen);
  ASSERT_EQ(Pieces(mesh), 3u);
  mesh.Build(line, true, kScreen);
  EXPECT_EQ(Pieces(mesh), 4u) << "closed";

  line[2].position = {300, 250};
  mesh.Build(line, true, kScreen);
  EXPECT_FLOAT_EQ(mesh.vertices()[4].position.y + mesh.vertices()[5].position.y, 500.f) << "moved point";

  line[0].color = {1.f, 0.f, 0.f, 1.f};
  mesh.Build(line, true, kScreen);
  EXPECT_EQ(mesh.vertices()[0].color.g, 0) << "new colour";

  std::size_t all = Pieces(mesh);
  mesh.Build(line, true, SDL_FRect{1000, 1000, 10, 10});
  EXPECT_EQ(Pieces(mesh), 0u) << "new view";
  mesh.Build(line, true, kScreen);
  EXPECT_EQ(Pieces(mesh), all);
}

}  // namespace
