#pragma once
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Vec2.h"
#include "engine/render/Renderer.h"

/// UTF-8 text in the world (labels), in DejaVu Sans; lines split at '\n'.
class TextRenderer final : public Renderer {
 public:
  std::string text;
  /// Height of one line, in world units (before the transform's scale).
  float fontSize = 0.5f;
  Color color = Color::white();
  bool bold = false;
  /// Which point of the text block sits on the object: (0, 0) bottom-left, (0.5, 0.5) centre, (1, 1) top-right.
  Vec2 anchor{0.5f, 0.5f};

  Bounds bounds() const override;
  void Draw(const RenderView& view) override;

  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 private:
  /// Size of the block in world units (0 without a font).
  Vec2 BlockSize(float pixelsPerUnit) const;
};
