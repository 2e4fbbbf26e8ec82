#pragma once
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/LineMesh.h"
#include "engine/render/Renderer.h"

/// A trail left behind a moving object: points live `time` seconds (scaled), the trail narrowing
/// and fading from the object (start) to its oldest point (end).
class TrailRenderer final : public Renderer {
 public:
  /// How long a point of the trail lives, in seconds.
  float time = 1.f;
  float startWidth = 0.1f;
  float endWidth = 0.f;
  Color startColor = Color::white();
  Color endColor{1.f, 1.f, 1.f, 0.f};
  /// A new point is laid once the object has moved this far from the last one (world units).
  float minVertexDistance = 0.1f;
  /// False stops laying new points; the old ones still fade out.
  bool emitting = true;

  /// Removes every point.
  void Clear();
  int positionCount() const { return static_cast<int>(points_.size()); }
  void LateUpdate() override;
  void OnEnable() override;
  Bounds bounds() const override;
  void Draw(const RenderView& view) override;

  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 private:
  struct TrailPoint {
    Vec2 position;
    double born = 0.0;
  };
  void DropExpired(double now);
  std::vector<TrailPoint> points_;
  std::vector<LineMesh::Point> drawn_;
  LineMesh mesh_;
};
