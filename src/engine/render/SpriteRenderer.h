#pragma once
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Vec2.h"
#include "engine/render/Renderer.h"

/// Draws an SVG sprite of content/sprites centred on its object, rotated and scaled with it. Its
/// world size is the SVG's own size over pixelsPerUnit (a 100 x 100 SVG is one unit), times the scale.
class SpriteRenderer final : public Renderer {
 public:
  /// File name under content/sprites without ".svg"; empty draws nothing.
  std::string sprite;
  Color color = Color::white();
  bool flipX = false;
  bool flipY = false;
  float pixelsPerUnit = 100.f;

  /// World size before the transform's scale; zero when the sprite is missing or nothing renders.
  Vec2 size() const;
  Bounds bounds() const override;
  void Draw(const RenderView& view) override;

  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);
};
