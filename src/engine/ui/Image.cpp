/*
 * Draws a sprite or a plain colour block, whole or filled in part. Draw fits the rect to the
 * sprite's proportions, then offers it to DrawUpright, which copies whole pixels under the
 * software renderer; when that declines, Draw sends a triangle list to SDL. Both paths get the
 * filled region from FillTriangles, in rect fractions with y up, and flip y themselves because
 * SDL's y runs down.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Reflector.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Graphics.h"

HOLESHOT_ENUM(ImageType, {{"Simple", 0}, {"Filled", 1}});
HOLESHOT_ENUM(FillMethod, {{"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 2}});
HOLESHOT_COMPONENT(Image);

namespace {
constexpr float kPi = 3.14159265358979f;

// Appends two triangles that share the diagonal from (x0, y0) to (x1, y1). FillBox relies on a
// rectangle being exactly these six points.
void Quad(std::vector<Vec2>& out, float x0, float y0, float x1, float y1) {
  out.insert(out.end(), {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y0}, {x1, y1}, {x0, y1}});
}

/// Where a ray from the centre at this angle (radians) leaves the unit square.
Vec2 EdgePoint(float angle) {
  float c = std::cos(angle), s = std::sin(angle);
  // The larger of the two components reaches its side of the square first, so it is the one scaled
  // to 0.5. At 45 degrees both are about 0.707, t is about 0.707 and the point is the corner (1,
  // 1). The larger one is at least about 0.707, so the division is by a nonzero number.
  float t = 0.5f / std::max(std::abs(c), std::abs(s));
  return {0.5f + c * t, 0.5f + s * t};
}

std::vector<Vec2> RadialFan(float amount, int origin, bool clockwise) {
  std::vector<Vec2> out;
  // The double modulo brings negative origins into 0..3: -1 becomes 3, which starts at 180
  // degrees, the left side. Origin 0 starts at -90 degrees, the bottom.
  const float start = (-90.f + 90.f * static_cast<float>(((origin % 4) + 4) % 4)) * kPi / 180.f;
  const float sweep = amount * 2.f * kPi * (clockwise ? -1.f : 1.f);
  const float end = start + sweep;
  const float quarter = kPi / 2.f, firstCorner = kPi / 4.f;
  // Points along the edge: the start (never a corner), every corner passed, the end.
  std::vector<float> angles{start};
  if (clockwise) {
    // Corners lie at 45 degrees plus multiples of 90. Ceil minus one picks the first corner
    // strictly below the start: from -90 degrees the quotient is -1.5, which gives -2 and so -135
    // degrees, the bottom left corner.
    for (float a = firstCorner + (std::ceil((start - firstCorner) / quarter) - 1.f) * quarter; a > end; a -= quarter)
      angles.push_back(a);
  } else {
    // The mirror case takes the first corner strictly above the start: from -90 degrees, floor
    // gives -2, plus one is -1, so the walk begins at -45 degrees, the bottom right corner.
    for (float a = firstCorner + (std::floor((start - firstCorner) / quarter) + 1.f) * quarter; a < end; a += quarter)
      angles.push_back(a);
  }
  angles.push_back(end);
  const Vec2 centre{0.5f, 0.5f};
  // Neighbouring angles form one triangle with the centre. The corners have to be in the list
  // because a straight line between points on two different sides would cut the corner off.
  for (std::size_t i = 0; i + 1 < angles.size(); ++i)
    out.insert(out.end(), {centre, EdgePoint(angles[i]), EdgePoint(angles[i + 1])});
  return out;
}
}  // namespace

std::vector<Vec2> Image::FillTriangles() const {
  std::vector<Vec2> out;
  if (type == ImageType::Simple) {
    Quad(out, 0, 0, 1, 1);
    return out;
  }
  float f = std::clamp(fillAmount, 0.f, 1.f);
  // An empty list means nothing to draw: FillBox then returns false and Draw stops before
  // rendering.
  if (f <= 0.f) return out;
  switch (fillMethod) {
    case FillMethod::Horizontal:
      if (fillOrigin == 1)
        Quad(out, 1.f - f, 0, 1, 1);
      else
        Quad(out, 0, 0, f, 1);
      break;
    case FillMethod::Vertical:
      if (fillOrigin == 1)
        Quad(out, 0, 1.f - f, 1, 1);
      else
        Quad(out, 0, 0, 1, f);
      break;
    case FillMethod::Radial360:
      if (f >= 1.f)
        Quad(out, 0, 0, 1, 1);
      else
        out = RadialFan(f, fillOrigin, fillClockwise);
      break;
  }
  return out;
}

bool Image::FillBox(Rect& box) const {
  std::vector<Vec2> triangles = FillTriangles();
  // Six points alone do not prove a rectangle. A quarter turn from the bottom passes one corner,
  // which makes two triangles and also six points, so partial radial fills are ruled out by name.
  if (triangles.size() != 6 || (type == ImageType::Filled && fillMethod == FillMethod::Radial360 && fillAmount < 1.f))
    return false;
  Vec2 lo = triangles[0], hi = triangles[0];
  for (Vec2 p : triangles) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  box = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  return true;
}

Rect Image::Fitted(const UIDrawContext& context, const Rect& rect) const {
  if (!preserveAspect || sprite.empty() || !context.graphics) return rect;
  Vec2 size = context.graphics->SpriteSize(sprite);
  if (size.x <= 0.f || size.y <= 0.f || rect.width <= 0.f || rect.height <= 0.f) return rect;
  // The smaller ratio keeps both sides inside the rect: a 100x50 sprite in a 200x200 rect gets
  // min(2, 4) = 2 and is drawn 200x100.
  float scale = std::min(rect.width / size.x, rect.height / size.y);
  Vec2 drawn = size * scale;
  Vec2 c = rect.center();
  return {c.x - drawn.x * 0.5f, c.y - drawn.y * 0.5f, drawn.x, drawn.y};
}

// Returns true when the image is dealt with, even if it covers no pixel, and false to make Draw
// use triangles. A turned image is refused because a copy of upright pixel blocks cannot show it.
bool Image::DrawUpright(const UIDrawContext& context, const Rect& rect) const {
  Rect fill;
  if (!context.graphics || !context.graphics->softwareRenderer() || transform().localRotation() != 0.f ||
      !FillBox(fill))
    return false;
  const int w = static_cast<int>(std::lround(rect.width)), h = static_cast<int>(std::lround(rect.height));
  if (w > Graphics::kMaxRasterPixels || h > Graphics::kMaxRasterPixels) return false;
  // As a copy of whole pixels the software renderer draws it several times faster than as two
  // textured triangles; these are the pixels the triangles covered (those whose corner is inside).
  SDL_FRect box = context.ToSdl(rect);
  // Both edges round up, so a box from 10.3 to 15.3 covers pixels 11 to 15. Boxes that share an
  // edge value therefore neither overlap nor leave a gap.
  auto edge = [](float at) { return static_cast<int>(std::ceil(at)); };
  const int x0 = edge(box.x), y0 = edge(box.y);
  const SDL_Rect whole{x0, y0, edge(box.x + box.w) - x0, edge(box.y + box.h) - y0};
  const int left = edge(box.x + fill.x * box.w), right = edge(box.x + fill.xMax() * box.w);
  // The top edge comes from yMax because y flips: a fill of 0..0.25 in a box 100 high at y 0
  // covers rows 75 to 99.
  const int top = edge(box.y + (1.f - fill.yMax()) * box.h), bottom = edge(box.y + (1.f - fill.y) * box.h);
  const SDL_Rect shown{left, top, right - left, bottom - top};
  if (shown.w <= 0 || shown.h <= 0) return true;
  Color c = drawColor();
  if (sprite.empty()) {
    context.graphics->FillRect(static_cast<float>(shown.x), static_cast<float>(shown.y), static_cast<float>(shown.w),
                               static_cast<float>(shown.h), c);
    return true;
  }
  context.graphics->DrawSpritePart(sprite, w, h, whole, shown, c);
  return true;
}

void Image::Draw(const UIDrawContext& context, const Rect& area) {
  Rect rect = Fitted(context, area);
  // A side of exactly half a pixel still rounds to 1, so the sprite is not requested with a zero
  // size.
  if (rect.width < 0.5f || rect.height < 0.5f) return;
  if (DrawUpright(context, rect)) return;
  SDL_Texture* texture = nullptr;
  if (!sprite.empty()) {
    if (!context.graphics) return;
    texture = context.graphics->Sprite(sprite, static_cast<int>(std::lround(rect.width)),
                                       static_cast<int>(std::lround(rect.height)));
    if (!texture) return;  // missing art is logged once by the sprite cache
  }
  std::vector<Vec2> triangles = FillTriangles();
  if (triangles.empty()) return;
  Color c = drawColor();
  SDL_Color tint{c.R8(), c.G8(), c.B8(), c.A8()};
  SDL_FRect box = context.ToSdl(rect);
  // Dials and arrows turn with their object, about the rect's centre (anticlockwise, y up).
  const float turn = transform().localRotation() * Mathf::Deg2Rad;
  const float cosT = std::cos(turn), sinT = std::sin(turn);
  const float cx = box.x + box.w * 0.5f, cy = box.y + box.h * 0.5f;
  std::vector<SDL_Vertex> vertices;
  vertices.reserve(triangles.size());
  for (Vec2 p : triangles) {
    // Offsets from the centre have y down, so the rotation below has its sine signs arranged for
    // that: at 90 degrees a point right of the centre lands above it.
    float dx = (p.x - 0.5f) * box.w, dy = (0.5f - p.y) * box.h;
    SDL_FPoint at{cx + dx * cosT + dy * sinT, cy - dx * sinT + dy * cosT};
    // Texture coordinates come from the same fractions as the position, so a partial fill crops
    // the sprite instead of squeezing it.
    vertices.push_back(SDL_Vertex{at, tint, {p.x, 1.f - p.y}});
  }
  if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(context.renderer, texture, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
}

void Image::Reflect(Reflector& r) {
  Graphic::Reflect(r);
  r.Field("sprite", sprite, FieldNames::Sprite);
  // "type" names the component itself in a scene entry.
  r.Field("imageType", type);
  r.Field("fillMethod", fillMethod);
  r.Field("fillOrigin", fillOrigin);
  r.Field("fillAmount", fillAmount);
  r.Field("fillClockwise", fillClockwise);
  r.Field("preserveAspect", preserveAspect);
}
