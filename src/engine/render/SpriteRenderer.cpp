/*
 * Sizes, culls and draws one sprite at its object. The size in world units comes from the current
 * Graphics, and both bounds and Draw apply the transform's scale to it. A zero size means there is
 * nothing to draw.
 */
#include "engine/render/SpriteRenderer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/MethodBinder.h"
#include "engine/core/Reflector.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderView.h"

HOLESHOT_COMPONENT(SpriteRenderer);

Vec2 SpriteRenderer::size() const {
  Graphics* g = Graphics::Current();
  // Written as a negated comparison so that NaN is refused along with zero and negative values.
  if (!g || sprite.empty() || !(pixelsPerUnit > 0.f)) return {};
  return g->SpriteSize(sprite) / pixelsPerUnit;
}

Bounds SpriteRenderer::bounds() const {
  Vec3 scale = transform().lossyScale();
  // The box must enclose the rotated sprite: half extents of 2 by 1 turned by 90 degrees become 1
  // by 2. Absolute values keep a mirrored scale from giving a negative size.
  Vec2 half{size().x * std::fabs(scale.x) * 0.5f, size().y * std::fabs(scale.y) * 0.5f};
  float radians = transform().rotation() * 3.14159265f / 180.f;
  float c = std::fabs(std::cos(radians)), s = std::fabs(std::sin(radians));
  Vec3 extents{half.x * c + half.y * s, half.x * s + half.y * c, 0.f};
  return Bounds(transform().position(), extents * 2.f);
}

void SpriteRenderer::Draw(const RenderView& view) {
  Vec2 worldSize = size();
  if (worldSize == Vec2{}) return;
  Vec3 scale = transform().lossyScale();
  // The signs are kept here: a negative width inverts flipX in the call below, so a flipped sprite
  // on a mirrored object passes false.
  float w = worldSize.x * scale.x * view.pixelsPerUnit, h = worldSize.y * scale.y * view.pixelsPerUnit;
  if (std::fabs(w) < 0.5f || std::fabs(h) < 0.5f || color.a <= 0.f) return;
  Vec2 at = view.ToPixels(transform().position());
  if (!view.Visible(at, 0.5f * std::hypot(w, h))) return;
  // Screen y points down, so a counter-clockwise world rotation is clockwise on screen negated.
  view.graphics->DrawSprite(sprite, at.x, at.y, w, h, -transform().rotation(), color, flipX != (w < 0.f),
                            flipY != (h < 0.f));
}

void SpriteRenderer::Reflect(Reflector& r) {
  Renderer::Reflect(r);
  r.Field("sprite", sprite, FieldNames::Sprite);
  r.Field("color", color);
  r.Field("flipX", flipX);
  r.Field("flipY", flipY);
  r.Field("pixelsPerUnit", pixelsPerUnit);
  r.Property<Vec2>(
      "size", [this] { return size(); }, [](Vec2) {});
}

void SpriteRenderer::Describe(ClassBuilder& t) {
  t.Summary("An SVG sprite drawn at its object, sorted by layer and order.");
}
