#pragma once
#include <string>
#include <vector>

#include "engine/core/Vec2.h"
#include "engine/ui/Graphic.h"

/// Whether an image is drawn whole or only up to its fill amount.
enum class ImageType { Simple, Filled };
/// How a filled image grows: from an edge, or around its centre.
enum class FillMethod { Horizontal, Vertical, Radial360 };

/// A sprite (or a plain colour block without one) stretched over its rect, optionally filled in part.
class Image final : public Graphic {
 public:
  /// Name of content/sprites/NAME.svg; empty draws the colour alone.
  std::string sprite;
  /// Scene and runner name "imageType" (a scene entry's "type" is the component's).
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  /// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  /// Part shown, 0..1 (Filled only).
  float fillAmount = 1.f;
  bool fillClockwise = true;
  /// Keeps the sprite's proportions inside the rect, centred.
  bool preserveAspect = false;

  /// The filled region as a triangle list in rect fractions (0..1, y up), for drawing and probing.
  std::vector<Vec2> FillTriangles() const;
  /// The filled region in rect fractions (y up) when it is one upright rectangle; false for a radial wedge.
  bool FillBox(Rect& box) const;
  void Draw(const UIDrawContext& context, const Rect& rect) override;
  void Reflect(Reflector& r) override;

 private:
  Rect Fitted(const UIDrawContext& context, const Rect& rect) const;
  bool DrawUpright(const UIDrawContext& context, const Rect& rect) const;
};
