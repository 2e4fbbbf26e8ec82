/*
 * Renders wrapped text into one white texture and draws it tinted at the place its alignment asks
 * for. Draw describes everything that shapes the texture in a Key and calls Rebuild only when that
 * differs from the stored one, so a change of colour or position costs no new rendering. Rebuild
 * wraps the text, draws the lines onto a sheet and uploads it, leaving the size and the last
 * line's end for Draw to place. Release drops the texture and the key together, so the next Draw
 * that has letters to show builds afresh.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflector.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Graphics.h"

// Column and Row take these numbers apart by 3, so the order, row by row from the upper left, must
// stay.
HOLESHOT_ENUM(TextAnchor, {{"UpperLeft", 0},
                           {"UpperCenter", 1},
                           {"UpperRight", 2},
                           {"MiddleLeft", 3},
                           {"MiddleCenter", 4},
                           {"MiddleRight", 5},
                           {"LowerLeft", 6},
                           {"LowerCenter", 7},
                           {"LowerRight", 8}});
HOLESHOT_COMPONENT(Text);

namespace {
constexpr int kMaxTextPixels = 4096;
constexpr int kMaxFontPixels = 1024;
// Smaller letters are no text at all, only specks.
constexpr float kMinFontPixels = 2.f;

int Width(TTF_Font* font, const std::string& s) {
  int w = 0, h = 0;
  if (s.empty() || TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
  return w;
}

// Fills lines greedily: with room for five equally wide letters, "aa bb cc" becomes "aa bb" and
// "cc". The loop also runs when pos equals the size, so an empty paragraph still gives one empty
// line.
void WrapParagraph(TTF_Font* font, const std::string& paragraph, int width, std::vector<std::string>& out) {
  std::string line;
  std::size_t pos = 0;
  while (pos <= paragraph.size()) {
    std::size_t space = paragraph.find(' ', pos);
    if (space == std::string::npos) space = paragraph.size();
    std::string word = paragraph.substr(pos, space - pos);
    std::string candidate = line.empty() ? word : line + " " + word;
    if (!line.empty() && width > 0 && Width(font, candidate) > width) {
      out.push_back(line);
      line = word;  // a word wider than the rect overflows on a line of its own
    } else {
      line = candidate;
    }
    pos = space + 1;
  }
  out.push_back(line);
}

/// Horizontal placement: 0 left, 1 centre, 2 right.
int Column(TextAnchor a) { return static_cast<int>(a) % 3; }
// Vertical placement: 0 top, 1 middle, 2 bottom. MiddleRight is 5, so its row is 5 / 3 = 1 and its
// column 5 % 3 = 2.
int Row(TextAnchor a) { return static_cast<int>(a) / 3; }
}  // namespace

Text::Text() { raycastTarget = false; }
Text::~Text() { Release(); }
// Release clears texture_, so the destructor's later call finds nothing left to free.
void Text::OnDestroy() { Release(); }

void Text::Release() {
  // A texture dies with its renderer: free it only while that renderer (and its window) still draw.
  Graphics* g = Graphics::Current();
  if (texture_ && g && g->renderer() == key_.renderer && g->window() == key_.window) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
  key_ = Key{};
}

// Blank lines are kept: "a\n\nb" gives three lines. Even an empty text gives one, and Rebuild
// relies on that when it subtracts 1 from the line count.
std::vector<std::string> Text::WrapLines(TTF_Font* font, const std::string& text, int width) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos <= text.size()) {
    std::size_t nl = text.find('\n', pos);
    if (nl == std::string::npos) nl = text.size();
    WrapParagraph(font, text.substr(pos, nl - pos), width, lines);
    pos = nl + 1;
  }
  return lines;
}

bool Text::Rebuild(const UIDrawContext& context, const Key& key) {
  Release();
  // Stored before anything can fail, so a failed build is not tried again on each draw but only
  // once the key changes. The argument must not be key_ itself, which Release has just reset.
  key_ = key;
  TTF_Font* font = context.graphics ? context.graphics->Font(key.pixelSize, key.bold) : nullptr;
  if (!font) return false;
  std::vector<std::string> lines = WrapLines(font, key.text, key.width);
  lineHeight_ = static_cast<float>(TTF_FontLineSkip(font)) * std::max(0.f, key.lineSpacing);
  // Starts at 1 because a text of blank lines measures 0, and the sheet needs some width.
  int widest = 1;
  for (auto& l : lines) widest = std::max(widest, Width(font, l));
  // Clamped while still a float: an absurd line spacing gives a height no int can hold.
  float sheetHeight =
      std::ceil(lineHeight_ * static_cast<float>(lines.size() - 1)) + static_cast<float>(TTF_FontHeight(font));
  widest = std::min(widest, kMaxTextPixels);
  int height = static_cast<int>(std::clamp(sheetHeight, 1.f, static_cast<float>(kMaxTextPixels)));
  SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, widest, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!sheet) return false;
  // White with no coverage, so that blending lines onto it keeps their colour at the edges.
  SDL_FillRect(sheet, nullptr, SDL_MapRGBA(sheet->format, 255, 255, 255, 0));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    int w = Width(font, lines[i]);
    // In a sheet 200 wide, a line of 120 starts at 0, 40 or 80 for left, centre or right.
    int x = key.column == 0 ? 0 : key.column == 1 ? (widest - w) / 2 : widest - w;
    // Rounded from the full product, so errors do not add up: a line height of 16.5 puts lines at
    // 0, 17 and 33.
    int y = static_cast<int>(std::lround(lineHeight_ * static_cast<float>(i)));
    // Set before blank lines are skipped, so a trailing line break still moves the end of the text
    // down.
    lastLineEnd_ = {static_cast<float>(x + w), static_cast<float>(y)};
    if (lines[i].empty()) continue;
    SDL_Surface* line = TTF_RenderUTF8_Blended(font, lines[i].c_str(), SDL_Color{255, 255, 255, 255});
    if (!line) continue;
    SDL_Rect at{x, y, line->w, line->h};
    SDL_BlitSurface(line, nullptr, sheet, &at);
    SDL_FreeSurface(line);
  }
  texture_ = SDL_CreateTextureFromSurface(context.renderer, sheet);
  // Everything the sheet is made from: the name its tinted copies are kept under.
  content_ = "\x01text\x1f" + key.text + "\x1f" + std::to_string(key.pixelSize) + "\x1f" + std::to_string(key.width) +
             "\x1f" + std::to_string(key.column) + "\x1f" + std::to_string(key.lineSpacing) + (key.bold ? "b" : "r");
  size_ = {static_cast<float>(sheet->w), static_cast<float>(sheet->h)};
  SDL_FreeSurface(sheet);
  if (texture_) SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
  return texture_ != nullptr;
}

void Text::Draw(const UIDrawContext& context, const Rect& rect) {
  // The letters scale with the element, like its rect: a text shrunk away with its panel is gone
  // with it, rather than wrapped word by word into a rect of no width.
  const float fontPixels = static_cast<float>(fontSize) * context.scaleFactor * std::abs(context.scale.y);
  // With nothing to draw, the end of the text becomes the point in the rect that the alignment
  // refers to, so endOfText() still follows the element.
  if (text.empty() || !context.renderer || fontPixels < kMinFontPixels) {
    endOfText_ = {Column(alignment) == 0   ? rect.x
                  : Column(alignment) == 1 ? rect.center().x
                                           : rect.xMax(),
                  Row(alignment) == 0   ? rect.yMax()
                  : Row(alignment) == 1 ? rect.center().y
                                        : rect.y};
    return;
  }
  // Sizes are reduced to whole pixels, so a change of less than a pixel often keeps the same
  // texture. A fontSize of 14 at scale factor 1.5 and scale 1 asks for a 21 pixel font.
  Key key{text,
          static_cast<int>(std::clamp(std::round(fontPixels), 1.f, static_cast<float>(kMaxFontPixels))),
          static_cast<int>(std::clamp(std::floor(rect.width), 1.f, static_cast<float>(kMaxTextPixels))),
          Column(alignment),
          lineSpacing,
          bold,
          context.renderer,
          context.graphics ? context.graphics->window() : nullptr};
  if (!(key == key_) && !Rebuild(context, key)) return;
  // Reached with a matching key after a failed build, when there is no texture to draw.
  if (!texture_) return;

  float x = key.column == 0 ? rect.x : key.column == 1 ? rect.center().x - size_.x * 0.5f : rect.xMax() - size_.x;
  int row = Row(alignment);
  float top = row == 0 ? rect.yMax() : row == 1 ? rect.center().y + size_.y * 0.5f : rect.y + size_.y;
  // Whole pixel positions keep the letters as sharp as they were rendered.
  x = std::round(x);
  top = std::round(top);
  endOfText_ = {x + lastLineEnd_.x, top - lastLineEnd_.y};

  Color c = drawColor();
  SDL_FRect dst = context.ToSdl(Rect{x, top - size_.y, size_.x, size_.y});
  if (context.graphics) {
    context.graphics->DrawTexture(texture_, content_, dst, c);
    return;
  }
  // The modulation multiplies the texture's colours; as the letters are white, the result is the
  // drawing colour itself.
  SDL_SetTextureColorMod(texture_, c.R8(), c.G8(), c.B8());
  SDL_SetTextureAlphaMod(texture_, c.A8());
  SDL_RenderCopyF(context.renderer, texture_, nullptr, &dst);
}

void Text::Reflect(Reflector& r) {
  Graphic::Reflect(r);
  r.Field("text", text);
  r.Field("fontSize", fontSize);
  r.Field("alignment", alignment);
  r.Field("bold", bold);
  r.Field("lineSpacing", lineSpacing);
}
