/*
 * Draws text of one or more lines as one texture per line, placed as a block around the object's
 * position. The font size is turned into whole pixels from the world size, the vertical scale and
 * the pixels per unit. Draw measures all lines before placing them, since the anchor refers to the
 * whole block; bounds measures through BlockSize instead and needs no view.
 */
#include "engine/render/TextRenderer.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/MethodBinder.h"
#include "engine/core/Reflector.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderView.h"

HOLESHOT_COMPONENT(TextRenderer);

namespace {
// An empty line in the middle keeps its place, but a newline at the very end adds no line:
// "a\n\nb" gives three lines, "a\n" gives one.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}
}  // namespace

Vec2 TextRenderer::BlockSize(float pixelsPerUnit) const {
  Graphics* g = Graphics::Current();
  float scale = std::fabs(transform().lossyScale().y);
  // A fontSize of 0.5 at scale 1 and 100 pixels per unit asks for a 50 pixel font. The measured
  // pixels are divided by the same pixelsPerUnit at the end, which returns world units.
  int px = static_cast<int>(std::lround(fontSize * scale * pixelsPerUnit));
  if (!g || px < 1 || text.empty()) return {};
  float width = 0.f;
  auto lines = Lines(text);
  for (auto& line : lines) width = std::max(width, static_cast<float>(g->Text(line, px, bold).width));
  TTF_Font* font = g->Font(px, bold);
  float lineHeight = font ? static_cast<float>(TTF_FontLineSkip(font)) : 0.f;
  return Vec2{width, lineHeight * static_cast<float>(lines.size())} / pixelsPerUnit;
}

Bounds TextRenderer::bounds() const {
  // Text has no world size of its own; measure it at 100 pixels per unit, as sprites are.
  Vec2 size = BlockSize(100.f);
  Vec2 pos = transform().position();
  // World y points up, so anchor (0, 1) moves the centre right and down by half the size, leaving
  // the top left corner on the object.
  Vec2 center = pos + Vec2{(0.5f - anchor.x) * size.x, (0.5f - anchor.y) * size.y};
  return Bounds(center, Vec3{size.x, size.y, 0.f});
}

void TextRenderer::Draw(const RenderView& view) {
  Graphics* g = view.graphics;
  float scale = std::fabs(transform().lossyScale().y);
  int px = static_cast<int>(std::lround(fontSize * scale * view.pixelsPerUnit));
  if (!g || px < 1 || text.empty() || color.a <= 0.f) return;
  // The same cap of 512 applies to the font and to each line's texture, so line spacing and glyphs
  // match.
  TTF_Font* font = g->Font(std::min(px, 512), bold);
  if (!font) return;
  auto lines = Lines(text);
  std::vector<Graphics::TextTexture> drawn;
  float blockW = 0.f, lineH = static_cast<float>(TTF_FontLineSkip(font));
  for (auto& line : lines) {
    drawn.push_back(g->Text(line, std::min(px, 512), bold));
    blockW = std::max(blockW, static_cast<float>(drawn.back().width));
  }
  float blockH = lineH * static_cast<float>(lines.size());
  Vec2 pivot = view.ToPixels(transform().position());
  float angle = -transform().rotation();
  float c = std::cos(angle * Mathf::Deg2Rad), s = std::sin(angle * Mathf::Deg2Rad);
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    // Skipping by index leaves the gap of a line without a texture, because later lines are placed
    // by their own i.
    if (!drawn[i].texture) continue;
    auto w = static_cast<float>(drawn[i].width), h = static_cast<float>(drawn[i].height);
    // Centre of this line relative to the pivot before rotation; lines align within the block as the anchor does.
    float lx = -anchor.x * blockW + anchor.x * (blockW - w) + w * 0.5f;
    // Screen y points down: anchor.y 1 starts the first line at the pivot, 0 ends the block there.
    // With two lines of 30 and anchor.y 0.5, the second line's top is at -30 + 30 = 0.
    float ly = -(1.f - anchor.y) * blockH + lineH * static_cast<float>(i) + h * 0.5f;
    // Each line's centre is turned about the pivot here, and SDL then turns the line about its own
    // centre by the same angle, so the block rotates as one piece.
    Vec2 center{pivot.x + lx * c - ly * s, pivot.y + lx * s + ly * c};
    // SDL keeps these modulation values on the texture, so they are set before each copy.
    SDL_SetTextureColorMod(drawn[i].texture, color.R8(), color.G8(), color.B8());
    SDL_SetTextureAlphaMod(drawn[i].texture, color.A8());
    SDL_FRect dst{center.x - w * 0.5f, center.y - h * 0.5f, w, h};
    SDL_RenderCopyExF(view.renderer, drawn[i].texture, nullptr, &dst, angle, nullptr, SDL_FLIP_NONE);
  }
}

void TextRenderer::Reflect(Reflector& r) {
  Renderer::Reflect(r);
  r.Field("text", text);
  r.Field("fontSize", fontSize);
  r.Field("color", color);
  r.Field("bold", bold);
  r.Field("anchor", anchor);
}

void TextRenderer::Describe(ClassBuilder& t) { t.Summary("UTF-8 text drawn in the world."); }
