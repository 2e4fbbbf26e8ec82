#pragma once
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vec3.h"
#include "engine/render/LineMesh.h"
#include "engine/render/Renderer.h"

/// A polyline through its positions (world units, or local to the object without useWorldSpace),
/// its width and colour blending from start to end along its length.
class LineRenderer final : public Renderer {
 public:
  std::vector<Vec3> positions;
  bool useWorldSpace = true;
  /// Full widths at the first and the last point, in world units.
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Color startColor = Color::white();
  Color endColor = Color::white();
  /// Joins the last point back to the first.
  bool loop = false;

  /// Most positions a line holds; a larger count is refused with an error (the list stays).
  static constexpr int kMaxPositions = 100000;

  int positionCount() const { return static_cast<int>(positions.size()); }
  /// Resizes the list (new points at the origin); a negative count empties it.
  void SetPositionCount(int count);
  void SetPosition(int index, Vec3 position);
  Vec3 GetPosition(int index) const;
  Bounds bounds() const override;
  void Draw(const RenderView& view) override;

  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 private:
  Vec2 WorldPoint(std::size_t i) const;
  LineMesh mesh_;
  std::vector<LineMesh::Point> points_;
  std::vector<Vec2> world_;
  std::vector<float> along_;
};
