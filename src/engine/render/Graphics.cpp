/*
 * Draws sprites, text and filled rectangles with SDL, into a window or into an off-screen surface,
 * and keeps what it makes in caches. A sprite goes from an SVG file to an upright texture, then to
 * a posed copy already scaled, turned and tinted, and last to the target, through the renderer or
 * as a direct surface blit when the target is the object's own surface. A clear can be held back
 * until the next draw, so code that draws or reads pixels must settle it first. The caches share
 * one use clock, whose lowest value marks the entry to drop. Cached textures belong to the open
 * renderer, so closing the target empties those caches before the renderer goes.
 */
#include "engine/render/Graphics.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pugixml.hpp>

#include "engine/core/ContentName.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"

namespace {
// Every live Graphics, newest last; the newest is the current one.
std::vector<Graphics*>& Live() {
  // Built on the first call, so a Graphics made during static initialisation finds it ready.
  static std::vector<Graphics*> live;
  return live;
}
// Shared by all Graphics objects, so two opened targets do not get the same number even when
// different objects open them.
std::uint64_t targetCounter = 0;

constexpr const char* kFontRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kFontBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// A limit on each side, not on the area: Sprite clamps width and height to it separately.
constexpr int kMaxSpritePixels = Graphics::kMaxRasterPixels;
// Posed copies are for sprites of ordinary size; huge ones are drawn directly instead.
constexpr long kMaxPosePixels = 512L * 512L;
// Counted in pixels, at four bytes each, to compare directly with posePixels_.
constexpr std::size_t kPosePixelBudget = Graphics::kPoseCacheBytes / 4;
constexpr std::size_t kMaxPoses = 2048;
// Sprites placed beyond this many pixels from the target's corner are far off any screen.
constexpr float kMaxPlacement = 1e7f;

/// Leading number of an SVG length ("100", "100px", "2.5e1"); 0 when there is none or it is relative.
float SvgLength(const char* text) {
  if (!text || !*text) return 0.f;
  char* end = nullptr;
  // strtof stops at the first character that is not part of the number, which is how "100px" gives
  // 100.
  float v = std::strtof(text, &end);
  // No number leaves end at the start of the text. A percent sign right after the number makes it
  // relative, so "50%" gives 0 and SpriteSize turns to the viewBox.
  if (end == text || (end && *end == '%')) return 0.f;
  return v > 0.f ? v : 0.f;
}

/// Mirrors the pixels of a 32-bit surface in place.
void Mirror(SDL_Surface* surface, SDL_RendererFlip flip) {
  auto* pixels = static_cast<Uint8*>(surface->pixels);
  // The pitch is in bytes and may exceed four times the width, so the row offset is taken on bytes
  // before the cast to pixels.
  auto row = [&](int y) { return reinterpret_cast<Uint32*>(pixels + static_cast<std::ptrdiff_t>(y) * surface->pitch); };
  if (flip & SDL_FLIP_HORIZONTAL)
    for (int y = 0; y < surface->h; ++y) std::reverse(row(y), row(y) + surface->w);
  // Stopping at half the height swaps each pair of rows once; going further would swap them back.
  // With 5 rows, 0 and 4 then 1 and 3 change places and row 2 stays.
  if (flip & SDL_FLIP_VERTICAL)
    for (int y = 0; y < surface->h / 2; ++y) std::swap_ranges(row(y), row(y) + surface->w, row(surface->h - 1 - y));
}

/// Per row of a 32-bit surface with alpha, the longest run of wholly opaque pixels, [first, end).
std::vector<std::pair<int, int>> LongestOpaqueRuns(const SDL_Surface* surface) {
  // A row without an opaque pixel keeps {0, 0}, an empty run, which ClearAround treats as nothing
  // to spare.
  std::vector<std::pair<int, int>> runs(static_cast<std::size_t>(surface->h), {0, 0});
  const Uint32 alpha = surface->format->Amask;
  for (int y = 0; y < surface->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                      static_cast<std::ptrdiff_t>(y) * surface->pitch);
    for (int x = 0; x < surface->w;) {
      if ((row[x] & alpha) != alpha) {
        ++x;
        continue;
      }
      int end = x;
      while (end < surface->w && (row[end] & alpha) == alpha) ++end;
      // Strictly longer, so the first of equal runs stays. With opaque pixels at 1, 2 and 4, 5, 6
      // the row first holds [1, 3), then [4, 7).
      if (end - x > runs[y].second - runs[y].first) runs[y] = {x, end};
      x = end;
    }
  }
  return runs;
}

}  // namespace

// The new object goes to the back of the live list and so becomes the current one at once.
Graphics::Graphics(std::filesystem::path spriteDir) : spriteDir_(std::move(spriteDir)) {
  Live().push_back(this);
  ttfStarted_ = TTF_Init() == 0;
  // SDL reads this hint when a texture is created, so it has to be set before the first one is
  // made.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  IMG_Init(IMG_INIT_PNG);
}

// The order matters: textures go with the target first, then fonts are closed while the font
// library still runs, and only then are the subsystems that this object started shut down. Fonts
// that failed to open are stored as null and skipped.
Graphics::~Graphics() {
  CloseTarget();
  for (auto& [key, font] : fonts_)
    if (font) TTF_CloseFont(font);
  fonts_.clear();
  if (ttfStarted_) TTF_Quit();
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // Removed by value, so objects may die in any order and the newest one left becomes current.
  std::erase(Live(), this);
}

Graphics* Graphics::Current() { return Live().empty() ? nullptr : Live().back(); }
SDL_Renderer* Graphics::renderer() { return renderer_; }
int Graphics::width() const { return width_; }
int Graphics::height() const { return height_; }

// Destroying a renderer also frees its textures, so the three texture caches are emptied first or
// they would hold dangling pointers. The surface and the window go after the renderer that draws
// into them. Each handle is tested, so this also cleans up a half-opened target. Fonts, sprite
// sizes and overlay passes do not depend on the renderer and stay.
void Graphics::CloseTarget() {
  pendingClear_.reset();
  ClearPoses();
  ClearSprites();
  ClearTexts();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  if (window_) SDL_DestroyWindow(window_);
  renderer_ = nullptr;
  surface_ = nullptr;
  window_ = nullptr;
  software_ = false;
}

bool Graphics::OpenOffscreen(int w, int h, std::string& error) {
  CloseTarget();
  // Sizes below 1 become 1. The renderer draws straight into this surface's pixels, which is what
  // lets Blit and FillRows write to them directly.
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
  // CloseTarget left renderer_ null, so this one test covers a failed surface as well as a failed
  // renderer.
  if (!renderer_) {
    error = std::string("cannot create the off-screen renderer: ") + SDL_GetError();
    CloseTarget();
    return false;
  }
  // Blending is the resting state of the draw mode: FillRect leaves it for opaque fills and puts
  // it back.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  software_ = true;
  target_ = ++targetCounter;
  UpdateSize();
  return true;
}

bool Graphics::OpenWindow(int w, int h, bool fullScreen, std::string& error, bool vsync) {
  // The video system is started once and kept for later windows; the destructor stops it. When it
  // cannot start, the function returns before CloseTarget, so a target already open stays usable.
  if (!videoStarted_) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = std::string("cannot start the video system: ") + SDL_GetError();
      return false;
    }
    videoStarted_ = true;
  }
  CloseTarget();
  // With high DPI allowed the output can have more pixels than the window has units, which is why
  // UpdateSize asks for both sizes.
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  window_ = SDL_CreateWindow("Holeshot", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!window_) {
    error = std::string("cannot open the window: ") + SDL_GetError();
    return false;
  }
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
  if (!renderer_) {
    Log::Info(std::string("no accelerated renderer (") + SDL_GetError() + "): using the software renderer");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer_) {
    error = std::string("cannot create a renderer: ") + SDL_GetError();
    CloseTarget();
    return false;
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  // SDL's software renderer of a window turns vsync on whatever its flags asked, and the fallback
  // above asks for nothing: say which one is wanted, so that the log reads as the window behaves.
  SDL_RenderSetVSync(renderer_, vsync ? 1 : 0);
  SDL_RendererInfo info;
  // Asked of the renderer itself, since either of the two creation calls above may have supplied
  // it.
  software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  Log::Info(std::string("renderer: ") + info.name + (software_ ? " (software)" : "") +
            ((info.flags & SDL_RENDERER_PRESENTVSYNC) ? ", vsync" : ", no vsync"));
  target_ = ++targetCounter;
  Screen::fullScreen = fullScreen_ = fullScreen;
  UpdateSize();
  return true;
}

// Does nothing off-screen. The renderer and its caches are kept across the switch; only the sizes
// are read again.
void Graphics::SetFullScreen(bool fullScreen) {
  if (!window_) return;
  SDL_SetWindowFullscreen(window_, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  Screen::fullScreen = fullScreen_ = fullScreen;
  UpdateSize();
}

void Graphics::UpdateSize() {
  if (!renderer_) return;
  int w = 0, h = 0;
  // A failed query or an empty output leaves the last good size in place instead of publishing
  // zero.
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return;
  width_ = w;
  height_ = h;
  Screen::width = w;
  Screen::height = h;
  if (window_) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    // 96 times the pixels per window unit: an output 2560 pixels wide in a window 1280 units wide
    // gives 192. Off-screen targets leave the value untouched.
    Screen::dpi = ww > 0 ? 96.f * static_cast<float>(w) / static_cast<float>(ww) : 96.f;
  }
}

// insert reports whether the key was new, so a line is written only the first time. Callers prefix
// the key ("size:", "file:") so that one sprite name can have a line for each kind of trouble.
void Graphics::LogOnce(const std::string& key, const std::string& line) {
  if (logged_.insert(key).second) Log::Warning(line);
}

// Needs no renderer, as it reads only the SVG's attributes. The answer is remembered even when it
// is zero, so a missing file is not opened again.
Vec2 Graphics::SpriteSize(const std::string& name) {
  if (auto it = spriteSizes_.find(name); it != spriteSizes_.end()) return it->second;
  Vec2 size;
  pugi::xml_document doc;
  // The name is checked before a path is built from it, so a rejected one opens no file.
  if (ContentName::IsSafe(name) && doc.load_file((spriteDir_ / (name + ".svg")).c_str())) {
    auto svg = doc.child("svg");
    size = {SvgLength(svg.attribute("width").value()), SvgLength(svg.attribute("height").value())};
    float vx = 0, vy = 0, vw = 0, vh = 0;
    // If either side is missing or relative, both are taken from the viewBox, whose numbers may be
    // parted by spaces or commas: width "100%" with viewBox "0 0 64 32" gives 64 by 32.
    if ((size.x <= 0 || size.y <= 0) &&
        std::sscanf(svg.attribute("viewBox").value(), "%f%*[ ,]%f%*[ ,]%f%*[ ,]%f", &vx, &vy, &vw, &vh) == 4 &&
        vw > 0 && vh > 0)
      size = {vw, vh};
    // One known side is no use alone, so the size is either complete or zero.
    if (size.x <= 0 || size.y <= 0) size = {};
  }
  if (size == Vec2{}) LogOnce("size:" + name, "sprite \"" + name + "\" has no size (missing or not an SVG file)");
  spriteSizes_[name] = size;
  return size;
}

// Each name and raster size is its own cache entry. The cache owns the returned texture and a
// later call may evict it, so it is to be used at once and not kept or destroyed by the caller.
SDL_Texture* Graphics::Sprite(const std::string& name, int w, int h) {
  if (!renderer_) return nullptr;
  w = std::clamp(w, 1, kMaxSpritePixels);
  h = std::clamp(h, 1, kMaxSpritePixels);
  SpriteKey key{name, w, h};
  if (auto it = sprites_.find(key); it != sprites_.end()) {
    it->second.lastUse = ++useClock_;
    return it->second.texture;
  }
  SDL_Texture* texture = Rasterise(name, w, h);
  // A missing sprite is remembered as null so that it is neither read nor logged again.
  std::size_t bytes = texture ? static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4 : 0;
  // Stamped with the newest clock value, so the eviction that follows picks other entries first
  // and the texture returned below survives it.
  sprites_[key] = {texture, ++useClock_, bytes};
  spriteBytes_ += bytes;
  EvictSprites();
  return texture;
}

SDL_Texture* Graphics::Rasterise(const std::string& name, int w, int h) {
  if (!ContentName::IsSafe(name)) {
    LogOnce("name:" + name, "sprite name \"" + name + "\" is not a file name under " + spriteDir_.string());
    return nullptr;
  }
  auto file = spriteDir_ / (name + ".svg");
  SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
  SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
  // The sized SVG loader does not close the stream it is given, so it is closed here whether or
  // not loading worked.
  if (rw) SDL_RWclose(rw);
  if (!surface) {
    LogOnce("file:" + name, "sprite \"" + name + "\" cannot be read from " + file.string() + ": " + SDL_GetError());
    return nullptr;
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  SDL_FreeSurface(surface);
  if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return texture;
}

void Graphics::EvictSprites() {
  // The last entry stays even if it alone is over the byte budget, because it is the one Sprite is
  // about to return. Remembered failures weigh no bytes but do count towards the entry limit; once
  // evicted, such a sprite is read again, though LogOnce keeps it out of the log.
  while (sprites_.size() > 1 && (sprites_.size() > kMaxCachedSprites || spriteBytes_ > kSpriteCacheBytes)) {
    auto oldest = std::min_element(sprites_.begin(), sprites_.end(),
                                   [](auto& a, auto& b) { return a.second.lastUse < b.second.lastUse; });
    if (oldest->second.texture) SDL_DestroyTexture(oldest->second.texture);
    spriteBytes_ -= oldest->second.bytes;
    sprites_.erase(oldest);
  }
}

void Graphics::ClearSprites() {
  for (auto& [key, sprite] : sprites_)
    if (sprite.texture) SDL_DestroyTexture(sprite.texture);
  sprites_.clear();
  spriteBytes_ = 0;
}

// Fonts are kept until the destructor, one for each size and weight. A failed open is stored as
// null and not retried for that size, and it is logged once per file rather than once per size.
TTF_Font* Graphics::Font(int pixelSize, bool bold) {
  pixelSize = std::clamp(pixelSize, 1, 512);
  auto key = std::make_pair(pixelSize, bold);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  const char* file = bold ? kFontBold : kFontRegular;
  TTF_Font* font = ttfStarted_ ? TTF_OpenFont(file, pixelSize) : nullptr;
  if (!font) LogOnce(std::string("font:") + file, std::string("font ") + file + " cannot be opened: " + TTF_GetError());
  fonts_[key] = font;
  return font;
}

int Graphics::AddOverlayPass(int sortKey, std::function<void(SDL_Renderer*)> pass) {
  int id = nextOverlayId_++;
  // upper_bound lands after equal keys, so passes with the same key run in the order they were
  // added: a new 5 among 0, 5, 9 goes just before the 9.
  auto at = std::upper_bound(overlays_.begin(), overlays_.end(), sortKey,
                             [](int key, const Overlay& o) { return key < o.sortKey; });
  overlays_.insert(at, Overlay{id, sortKey, std::move(pass)});
  return id;
}

void Graphics::RemoveOverlayPass(int id) {
  std::erase_if(overlays_, [id](const Overlay& o) { return o.id == id; });
}

// A pass removed by an earlier one during the run is still called this time; one added during the
// run waits for the next.
void Graphics::DrawOverlays() {
  if (!renderer_) return;
  // Passes are handed the bare renderer and know nothing of a held clear, so it has to be painted
  // before the first of them draws.
  FinishClear();
  // A pass may add or remove passes while it runs, so iterate over a copy of the list.
  auto passes = overlays_;
  for (auto& o : passes)
    if (o.pass) o.pass(renderer_);
}

void Graphics::Present() {
  // A frame in which nothing was drawn still has to show its background colour.
  FinishClear();
  if (window_ && renderer_) SDL_RenderPresent(renderer_);
}

// With a window, call this before Present: SDL does not promise what the back buffer holds
// afterwards.
bool Graphics::SavePng(const std::string& file, std::string& error) {
  if (!renderer_) {
    error = "nothing to capture: no drawing target";
    return false;
  }
  FinishClear();
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
  bool ok = shot && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0;
  if (!ok) error = std::string("cannot read the frame: ") + SDL_GetError();
  if (ok && IMG_SavePNG(shot, file.c_str()) != 0) {
    error = "cannot write " + file + ": " + IMG_GetError();
    ok = false;
  }
  if (shot) SDL_FreeSurface(shot);
  return ok;
}

// y counts down from the top row, unlike the Camera's screen points. A missing target, a point
// outside it or a failed read gives the clear colour.
Color Graphics::ReadPixel(int x, int y) {
  FinishClear();
  Uint8 px[4] = {0, 0, 0, 0};
  SDL_Rect r{x, y, 1, 1};
  if (!renderer_ || x < 0 || y < 0 || x >= width_ || y >= height_ ||
      SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_RGBA32, px, 4) != 0)
    return Color::clear();
  return {px[0] / 255.f, px[1] / 255.f, px[2] / 255.f, px[3] / 255.f};
}

// The returned texture belongs to the cache and lasts until it is evicted or the target closes.
// Empty text gives an empty result without taking a cache entry.
Graphics::TextTexture Graphics::Text(const std::string& utf8, int pixelSize, bool bold) {
  if (!renderer_ || utf8.empty()) return {};
  // The key holds the size as asked, before Font clamps it, so sizes 512 and 600 get separate
  // entries that look the same.
  TextKey key{utf8, pixelSize, bold};
  if (auto it = texts_.find(key); it != texts_.end()) {
    it->second.lastUse = ++useClock_;
    return it->second.text;
  }
  TextTexture text;
  if (TTF_Font* font = Font(pixelSize, bold)) {
    // Rendered in white, because the colour is multiplied in when drawing; one texture thus serves
    // a string in whatever colour it is drawn.
    if (SDL_Surface* surface = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255})) {
      text = {SDL_CreateTextureFromSurface(renderer_, surface), surface->w, surface->h};
      SDL_FreeSurface(surface);
      if (text.texture)
        SDL_SetTextureBlendMode(text.texture, SDL_BLENDMODE_BLEND);
      else
        text = {};
    }
  }
  std::size_t bytes = static_cast<std::size_t>(text.width) * static_cast<std::size_t>(text.height) * 4;
  // Text that could not be rendered is stored too, with zero size and zero bytes, so it is not
  // tried again on each frame.
  texts_[key] = {text, ++useClock_, bytes};
  textBytes_ += bytes;
  while (texts_.size() > 1 && (texts_.size() > kMaxCachedTexts || textBytes_ > kTextCacheBytes)) {
    auto oldest = std::min_element(texts_.begin(), texts_.end(),
                                   [](auto& a, auto& b) { return a.second.lastUse < b.second.lastUse; });
    if (oldest->second.text.texture) SDL_DestroyTexture(oldest->second.text.texture);
    textBytes_ -= oldest->second.bytes;
    texts_.erase(oldest);
  }
  return text;
}

void Graphics::ClearTexts() {
  for (auto& [key, cached] : texts_)
    if (cached.text.texture) SDL_DestroyTexture(cached.text.texture);
  texts_.clear();
  textBytes_ = 0;
}

// x and y are the top-left corner. The result is the size drawn, or zero when there was nothing to
// draw.
Vec2 Graphics::DrawText(const std::string& utf8, float x, float y, int pixelSize, Color color, bool bold) {
  TextTexture text = Text(utf8, pixelSize, bold);
  if (!text.texture) return {};
  FinishClear();
  // The tint stays on the cached texture afterwards, so whoever draws it next must set its own, as
  // is done here on each call.
  SDL_SetTextureColorMod(text.texture, color.R8(), color.G8(), color.B8());
  SDL_SetTextureAlphaMod(text.texture, color.A8());
  SDL_FRect dst{x, y, static_cast<float>(text.width), static_cast<float>(text.height)};
  SDL_RenderCopyF(renderer_, text.texture, nullptr, &dst);
  return {static_cast<float>(text.width), static_cast<float>(text.height)};
}

void Graphics::FillRect(float x, float y, float w, float h, Color color) {
  if (!renderer_) return;
  FinishClear();
  // Rects thinner than a pixel go to the renderer, since cutting their size to whole pixels would
  // leave nothing to fill.
  if (w >= 1.f && h >= 1.f && CanBlit()) {
    // The pixels the software renderer would fill: corner and size each cut toward zero.
    SDL_FRect whole{static_cast<float>(static_cast<int>(x)), static_cast<float>(static_cast<int>(y)),
                    static_cast<float>(static_cast<int>(w)), static_cast<float>(static_cast<int>(h))};
    // A left edge of 10.7 with a width of 3.9 arrives as 10 and 3, so pixels 10 to 12 are filled.
    FillRows(&whole, 1, {color.R8(), color.G8(), color.B8(), color.A8()});
    return;
  }
  SDL_SetRenderDrawColor(renderer_, color.R8(), color.G8(), color.B8(), color.A8());
  SDL_FRect r{x, y, w, h};
  // The software renderer blends even opaque fills, several times slower than it copies them.
  bool opaque = color.A8() == 255;
  if (opaque) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_RenderFillRectF(renderer_, &r);
  if (opaque) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// Picks the raster size for a drawn size. Above 32 pixels it rounds up to one of sixteen steps per
// doubling, so a sprite that slowly grows reuses a few rasters instead of reading its SVG for each
// new size.
int Graphics::RasterSize(float pixels) {
  // Written as a negated test so that NaN also gives 1.
  if (!(pixels > 1.f)) return 1;
  if (pixels >= kMaxSpritePixels) return kMaxSpritePixels;
  int exact = static_cast<int>(std::ceil(pixels));
  if (exact <= 32) return exact;
  // For 100 pixels, log2 times 16 is 106.3, which rounds up to 107; 2 to the power 107/16 is
  // 103.07, so the raster is 104, as it is for each whole size from 99 to 103. The small
  // subtractions keep a size that lies on a step from slipping to the next one through float
  // error.
  float steps = std::ceil(std::log2(pixels) * 16.f - 1e-4f) / 16.f;
  return std::min(kMaxSpritePixels, static_cast<int>(std::ceil(std::exp2(steps) - 1e-3f)));
}

// Tries a posed copy first, as a surface blit or a renderer copy, and falls back to scaling and
// turning the upright texture directly. False means there is no target or no raster.
bool Graphics::DrawSprite(const std::string& name, float cx, float cy, float w, float h, float degrees, Color tint,
                          bool flipX, bool flipY) {
  if (!renderer_) return false;
  // A negative size draws like a positive one; mirroring comes only from the flip arguments.
  w = std::fabs(w);
  h = std::fabs(h);
  SDL_Texture* upright = Sprite(name, RasterSize(w), RasterSize(h));
  if (!upright) return false;
  auto flip = static_cast<SDL_RendererFlip>((flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0));
  int pw = std::max(1, static_cast<int>(std::lround(w))), ph = std::max(1, static_cast<int>(std::lround(h)));
  // The pose is turned before the flip is applied; one mirror reverses the sense of the turn.
  float posedDegrees = flipX != flipY ? -degrees : degrees;
  // The placement test keeps the later casts to int in range, and a NaN centre fails it too.
  // Surface poses also need a target that can be written directly, as they hold no texture for the
  // renderer.
  bool poseable = static_cast<long>(pw) * ph <= MaxPosePixels() && std::fabs(cx) < kMaxPlacement &&
                  std::fabs(cy) < kMaxPlacement && (!surfacePoses() || CanBlit());
  // A surface pose has the flip worked into its pixels, so each flip is a separate entry. A
  // texture pose is stored unflipped and mirrored while it is copied, so the flip is left out of
  // its key.
  const Pose* pose =
      poseable ? Posed(name, upright, pw, ph, tint, posedDegrees, surfacePoses() ? flip : SDL_FLIP_NONE) : nullptr;
  if (pose && pose->surface) {
    // Where the renderer would put the copy: its float corner cut toward zero.
    Blit(*pose, nullptr, static_cast<int>(cx - pose->width * 0.5f), static_cast<int>(cy - pose->height * 0.5f));
    return true;
  }
  // Placed after the blit path on purpose: Blit settles a held clear itself, and painting it
  // earlier would lose what ClearAround saves.
  FinishClear();
  if (pose) {
    SDL_FRect dst{cx - pose->width * 0.5f, cy - pose->height * 0.5f, static_cast<float>(pose->width),
                  static_cast<float>(pose->height)};
    if (flip == SDL_FLIP_NONE)
      SDL_RenderCopyF(renderer_, pose->texture, nullptr, &dst);
    else
      SDL_RenderCopyExF(renderer_, pose->texture, nullptr, &dst, 0.0, nullptr, flip);
    return true;
  }
  // The direct path uses the exact size and angle, where a pose has whole pixels and half-degree
  // steps.
  SDL_SetTextureColorMod(upright, tint.R8(), tint.G8(), tint.B8());
  SDL_SetTextureAlphaMod(upright, tint.A8());
  SDL_FRect dst{cx - w * 0.5f, cy - h * 0.5f, w, h};
  SDL_RenderCopyExF(renderer_, upright, nullptr, &dst, degrees, nullptr, flip);
  // Cached rasters rest at a neutral tint, so the tint is taken off again after the copy.
  SDL_SetTextureColorMod(upright, 255, 255, 255);
  SDL_SetTextureAlphaMod(upright, 255);
  return true;
}

// content stands for the texture's pixels in the pose key, and the texture pointer is not part of
// it. It must therefore change whenever the pixels do, or an older pose of the same size would be
// drawn.
void Graphics::DrawTexture(SDL_Texture* texture, const std::string& content, const SDL_FRect& at, Color tint) {
  if (!renderer_ || !texture) return;
  int w = 0, h = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
  // Only an unscaled copy on whole pixels can be replaced by a blit without moving or resampling
  // anything.
  bool oneToOne = at.x == std::floor(at.x) && at.y == std::floor(at.y) && at.w == static_cast<float>(w) &&
                  at.h == static_cast<float>(h) && std::fabs(at.x) < kMaxPlacement && std::fabs(at.y) < kMaxPlacement;
  if (oneToOne && surfacePoses() && CanBlit() && static_cast<long>(w) * h <= MaxPosePixels()) {
    if (const Pose* pose = Posed(content, texture, w, h, tint, 0.f, SDL_FLIP_NONE, SDL_ScaleModeNearest)) {
      Blit(*pose, nullptr, static_cast<int>(at.x), static_cast<int>(at.y));
      return;
    }
  }
  FinishClear();
  SDL_SetTextureColorMod(texture, tint.R8(), tint.G8(), tint.B8());
  SDL_SetTextureAlphaMod(texture, tint.A8());
  SDL_RenderCopyF(renderer_, texture, nullptr, &at);
}

// For a target of 1920 by 1080 the limit is 4,147,200 pixels; for one of 300 by 200 the fixed
// 262,144 is larger and applies.
long Graphics::MaxPosePixels() const {
  // A backdrop covers the screen and stays the same size from frame to frame: kept posed, it is one
  // copy of its rows; drawn directly, the software renderer scales every pixel of it each frame.
  return std::max(kMaxPosePixels, 2L * width_ * height_);
}

// Finds or makes the copy of a texture at one size, tint, angle, flip and scale mode. The pointer
// leads into the cache and holds only until a later call evicts the entry or the poses are
// cleared, so draw with it at once. Null means it could not be made; nothing is stored then and
// callers draw directly.
const Graphics::Pose* Graphics::Posed(const std::string& name, SDL_Texture* upright, int w, int h, Color tint,
                                      float degrees, SDL_RendererFlip flip, SDL_ScaleMode scale) {
  // Angles snap to half degrees to limit the number of poses: 30.2 becomes 60 halves, or 30
  // degrees. The remainder keeps its sign in C++, so -90 gives -180 and the next line brings it to
  // 540, which is 270 degrees.
  int halfDegrees = static_cast<int>(std::lround(degrees * 2.f)) % 720;
  if (halfDegrees < 0) halfDegrees += 720;
  std::uint32_t rgba =
      (std::uint32_t{tint.R8()} << 24) | (std::uint32_t{tint.G8()} << 16) | (std::uint32_t{tint.B8()} << 8) | tint.A8();
  // The raster's own size is in the key because equal poses can come from different rasters:
  // widths 103.0 and 103.2 both round to 103, but RasterSize gives 104 and 108.
  int rw = 0, rh = 0;
  SDL_QueryTexture(upright, nullptr, nullptr, &rw, &rh);
  PoseKey key{name, w, h, rgba, halfDegrees, static_cast<int>(flip), rw, rh, static_cast<int>(scale)};
  if (auto it = poses_.find(key); it != poses_.end()) {
    it->second.lastUse = ++useClock_;
    return &it->second;
  }
  double radians = halfDegrees * 0.5 * 3.14159265358979 / 180.0;
  // Absolute values make the box formula below hold in all four quadrants.
  double c = std::fabs(std::cos(radians)), s = std::fabs(std::sin(radians));
  // A turned sprite needs the box around it, and a pixel of margin for the smoothed edges.
  int bw = halfDegrees == 0 ? w : static_cast<int>(std::ceil(w * c + h * s)) + 2;
  // A sprite of 100 by 50 turned 30 degrees needs ceil(86.6 + 25) + 2 = 114 by ceil(50 + 43.3) + 2
  // = 96.
  int bh = halfDegrees == 0 ? h : static_cast<int>(std::ceil(w * s + h * c)) + 2;
  Pose pose{Bake(upright, w, h, tint, static_cast<float>(halfDegrees) * 0.5f, bw, bh, scale), nullptr, bw, bh, 0, {}};
  if (!pose.texture) return nullptr;
  // Here the texture was only a means to let the renderer scale and turn; the pixels move to a
  // surface and the texture is freed.
  if (surfacePoses()) {
    pose.surface = ReadBack(pose.texture, bw, bh, flip);
    SDL_DestroyTexture(pose.texture);
    pose.texture = nullptr;
    if (!pose.surface) return nullptr;
    // Read before the first blit, which encodes the runs and lets the pixels go.
    pose.opaqueRuns = LongestOpaqueRuns(pose.surface);
  }
  // Room is made before the new pose goes in, so it cannot evict itself. The loop ends on an empty
  // cache, which lets in a pose larger than the whole budget.
  while (!poses_.empty() &&
         (poses_.size() >= kMaxPoses || posePixels_ + static_cast<std::size_t>(bw) * bh > kPosePixelBudget)) {
    auto oldest = std::min_element(poses_.begin(), poses_.end(),
                                   [](auto& a, auto& b) { return a.second.lastUse < b.second.lastUse; });
    posePixels_ -= static_cast<std::size_t>(oldest->second.width) * oldest->second.height;
    FreePose(oldest->second);
    poses_.erase(oldest);
  }
  posePixels_ += static_cast<std::size_t>(bw) * bh;
  pose.lastUse = ++useClock_;
  // From here the cached entry owns the texture or surface, and FreePose releases it.
  return &(poses_[key] = pose);
}

SDL_Surface* Graphics::ReadBack(SDL_Texture* texture, int w, int h, SDL_RendererFlip flip) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return nullptr;
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  bool read = SDL_SetRenderTarget(renderer_, texture) == 0 &&
              SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) == 0;
  // Put back on failure too; otherwise later drawing would go into the pose's texture.
  SDL_SetRenderTarget(renderer_, previous);
  if (!read) {
    SDL_FreeSurface(surface);
    return nullptr;
  }
  // Mirrored after the turn is already in the pixels, which is why DrawSprite negates the angle
  // for a single flip.
  Mirror(surface, flip);
  SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
  // Run-length encoded, a blit skips the clear runs and copies the opaque ones whole, blending only
  // the edges; the renderer's own copies test and blend every pixel.
  SDL_SetSurfaceRLE(surface, 1);
  return surface;
}

// Direct pixel writes match the renderer only when it draws into our own surface, not into a
// texture, and at a scale of 1. Windows always give false, as they have no surface_.
bool Graphics::CanBlit() {
  float sx = 1.f, sy = 1.f;
  SDL_RenderGetScale(renderer_, &sx, &sy);
  return surface_ && !SDL_GetRenderTarget(renderer_) && sx == 1.f && sy == 1.f;
}

// Works out which target pixels may be touched and where the viewport's corner lies, since
// callers' coordinates are relative to it. False means nothing is visible.
bool Graphics::DrawArea(SDL_Rect& area, SDL_Point& origin) {
  // Whatever the renderer still holds queued is drawn first, so the order of drawing stays.
  SDL_RenderFlush(renderer_);
  SDL_Rect viewport;
  SDL_RenderGetViewport(renderer_, &viewport);
  origin = {viewport.x, viewport.y};
  SDL_Rect whole{0, 0, surface_->w, surface_->h};
  if (!SDL_IntersectRect(&viewport, &whole, &area)) return false;
  if (!SDL_RenderIsClipEnabled(renderer_)) return true;
  SDL_Rect clip;
  SDL_RenderGetClipRect(renderer_, &clip);
  // The clip rectangle is relative to the viewport: a clip at (10, 10) in a viewport at (100, 50)
  // starts at (110, 60) on the target.
  clip.x += viewport.x;
  clip.y += viewport.y;
  SDL_Rect inside = area;
  return SDL_IntersectRect(&clip, &inside, &area);
}

// x and y are relative to the viewport, and part is in the pose's pixels, null for all of it.
// Needs a pose with a surface and a target that passed CanBlit.
void Graphics::Blit(const Pose& pose, const SDL_Rect* part, int x, int y) {
  SDL_Rect area;
  SDL_Point origin;
  if (!DrawArea(area, origin)) {
    // Nothing of the pose is visible, but the held background still has to be painted.
    FinishClear();
    return;
  }
  // The part of the pose that exists and the target pixels it would land on, as SDL cuts them.
  SDL_Rect source = part ? *part : SDL_Rect{0, 0, pose.width, pose.height};
  SDL_Rect placed{origin.x + x, origin.y + y, 0, 0};
  // Cutting the left side moves the landing point by the same amount: a part from x = -3 and 10
  // wide becomes x = 0 and 7 wide, placed 3 pixels further right.
  if (source.x < 0) source.w += source.x, placed.x -= source.x, source.x = 0;
  if (source.y < 0) source.h += source.y, placed.y -= source.y, source.y = 0;
  source.w = std::min(source.w, pose.width - source.x);
  source.h = std::min(source.h, pose.height - source.y);
  placed.w = source.w;
  placed.h = source.h;
  SDL_Rect drawn;
  // Only a run-length copy is known to write its opaque pixels whole, alpha included; before its
  // first blit a pose is not encoded yet.
  const bool clearAround = pendingClear_ && (pose.surface->flags & SDL_RLEACCEL) && source.w > 0 && source.h > 0 &&
                           SDL_IntersectRect(&placed, &area, &drawn);
  if (clearAround)
    ClearAround(pose, source, placed, drawn);
  else
    FinishClear();
  SDL_Rect kept;
  // The renderer draws through this same surface, so its clip rectangle is borrowed for the blit
  // and then given back.
  SDL_GetClipRect(surface_, &kept);
  SDL_SetClipRect(surface_, &area);
  // Takes the uncut position, because SDL_BlitSurface makes the same cut of part itself; passing
  // the moved one would shift the copy twice.
  SDL_Rect dst{origin.x + x, origin.y + y, 0, 0};
  // A copy that fails draws nothing; the cleared frame is what it would have left.
  if (SDL_BlitSurface(pose.surface, part, surface_, &dst) != 0 && clearAround) FillTarget(clearRow_.front());
  SDL_SetClipRect(surface_, &kept);
}

// Paints the held clear everywhere except under one opaque run per row, which the coming blit
// overwrites anyway. It relies on clearRow_ being filled already and on the blit following at
// once.
void Graphics::ClearAround(const Pose& pose, const SDL_Rect& source, const SDL_Rect& placed, const SDL_Rect& drawn) {
  pendingClear_.reset();
  for (int y = 0; y < surface_->h; ++y) {
    int from = 0, to = 0;
    if (y >= drawn.y && y < drawn.y + drawn.h) {
      // Turns a target row into a row of the pose: with the pose placed at y = 40 and cut by 3
      // rows at the top, target row 42 is pose row 5.
      auto [first, end] = pose.opaqueRuns[static_cast<std::size_t>(y - placed.y + source.y)];
      // A run of [5, 25) in an uncut pose placed at x = 40 spares pixels 45 to 64. The limits of
      // drawn matter because pixels outside them are not written by the blit and must be cleared.
      from = std::max(placed.x + first - source.x, drawn.x);
      to = std::min(placed.x + end - source.x, drawn.x + drawn.w);
    }
    if (from < to) {
      FillClearRow(y, 0, from);
      FillClearRow(y, to, surface_->w);
    } else {
      FillClearRow(y, 0, surface_->w);
    }
  }
}

// Fills [from, to) of one row; an empty or reversed range does nothing. clearRow_ must already
// hold a full row of the clear colour.
void Graphics::FillClearRow(int y, int from, int to) {
  if (from >= to) return;
  auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface_->pixels) +
                                        static_cast<std::ptrdiff_t>(y) * surface_->pitch);
  std::memcpy(row + from, clearRow_.data() + from, static_cast<std::size_t>(to - from) * 4);
}

// The pixel is passed by value because Blit hands in the first element of clearRow_, which the
// next line rewrites. The whole surface is filled, whatever the viewport or clip.
void Graphics::FillTarget(Uint32 pixel) {
  clearRow_.assign(static_cast<std::size_t>(surface_->w), pixel);
  for (int y = 0; y < surface_->h; ++y) FillClearRow(y, 0, surface_->w);
}

void Graphics::Clear(Color color) {
  if (!renderer_) return;
  // A newer clear covers the held one completely, so that one is dropped unpainted.
  pendingClear_.reset();
  if (!CanBlit()) {
    SDL_SetRenderDrawColor(renderer_, color.R8(), color.G8(), color.B8(), 255);
    SDL_RenderClear(renderer_);
    return;
  }
  // Commands still queued would otherwise run later and land on top of the cleared pixels.
  SDL_RenderFlush(renderer_);
  FillTarget(SDL_MapRGBA(surface_->format, color.R8(), color.G8(), color.B8(), 255));
}

// Holds the clear back so that a large opaque copy coming next, such as a backdrop, need not have
// the pixels under it written twice. Where direct blits are not possible it clears at once.
void Graphics::ClearUnderNextCopy(Color color) {
  if (!renderer_) return;
  if (!CanBlit() || !surfacePoses()) {
    Clear(color);
    return;
  }
  SDL_RenderFlush(renderer_);
  const Uint32 pixel = SDL_MapRGBA(surface_->format, color.R8(), color.G8(), color.B8(), 255);
  // Filled now because ClearAround reads this row without preparing it.
  clearRow_.assign(static_cast<std::size_t>(surface_->w), pixel);
  pendingClear_ = pixel;
}

// Does nothing when no clear is held, so each drawing path can call it freely. A clear is held
// only while surface_ exists, and CloseTarget drops it before freeing the surface, so filling
// directly is possible here.
void Graphics::FinishClear() {
  if (!pendingClear_) return;
  const Uint32 pixel = *pendingClear_;
  pendingClear_.reset();
  FillTarget(pixel);
}

// Fills whole-pixel rects given relative to the viewport, writing the rows directly where it can.
// Opaque colours are stored as they are, translucent ones go through BlendRows.
void Graphics::FillRows(const SDL_FRect* rects, std::size_t count, SDL_Color color) {
  if (!renderer_ || count == 0) return;
  FinishClear();
  SDL_BlendMode mode = SDL_BLENDMODE_NONE;
  SDL_GetRenderDrawBlendMode(renderer_, &mode);
  // A translucent colour under a mode other than plain blending is left to the renderer, as
  // BlendRows knows only that one formula.
  if (!CanBlit() || (color.a != 255 && mode != SDL_BLENDMODE_BLEND)) {
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderFillRectsF(renderer_, rects, static_cast<int>(std::min<std::size_t>(count, INT32_MAX)));
    return;
  }
  SDL_Rect area;
  SDL_Point origin;
  if (!DrawArea(area, origin)) return;
  if (color.a != 255) {
    BlendRows(rects, count, color, area, origin);
    return;
  }
  const Uint32 pixel = SDL_MapRGBA(surface_->format, color.r, color.g, color.b, 255);
  // The visible area is moved into the rects' own coordinates, so the cut happens in floats,
  // before huge values could overflow an integer cast.
  const float x0 = static_cast<float>(area.x - origin.x), y0 = static_cast<float>(area.y - origin.y);
  const float x1 = x0 + static_cast<float>(area.w), y1 = y0 + static_cast<float>(area.h);
  for (const SDL_FRect* r = rects; r != rects + count; ++r) {
    // Rects are whole pixels; out of the area (or not numbers) they are cut away or left out.
    float left = std::max(r->x, x0), right = std::min(r->x + r->w, x1);
    float top = std::max(r->y, y0), bottom = std::min(r->y + r->h, y1);
    if (!(left < right && top < bottom)) continue;
    // Adding the viewport's corner turns the cut rect back into target pixels.
    auto from = static_cast<std::ptrdiff_t>(left) + origin.x, width = static_cast<std::ptrdiff_t>(right - left);
    for (auto y = static_cast<int>(top); y < static_cast<int>(bottom); ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface_->pixels) +
                                            static_cast<std::ptrdiff_t>(y + origin.y) * surface_->pitch);
      std::fill_n(row + from, width, pixel);
    }
  }
}

namespace {
// Keeps `keep` 255ths of two channels held in 16-bit lanes, cut toward zero: v / 255 as
// (v + 1 + (v >> 8)) >> 8, exact for products of two bytes.
Uint32 KeepLanes(Uint32 lanes, Uint32 keep) {
  // Each lane holds at most 255, so its product is at most 65,025 and stays in its 16 bits.
  // Keeping 127 of 200 gives 25,400; (25,400 + 1 + 99) >> 8 is 99, the same as 25,400 / 255 cut.
  Uint32 v = lanes * keep;
  return (v + 0x00010001u + (v >> 8 & 0x00ff00ffu)) >> 8 & 0x00ff00ffu;
}

// Alpha and green are handled as one pair, red and blue as the other. The added colour must be
// premultiplied by 255 - keep: then kept plus added stays within 255 and no channel spills into
// its neighbour.
Uint32 BlendPixel(Uint32 p, Uint32 keep, Uint32 addAG, Uint32 addRB) {
  return (KeepLanes(p >> 8 & 0x00ff00ffu, keep) + addAG) << 8 | (KeepLanes(p & 0x00ff00ffu, keep) + addRB);
}

// BlendPixel, to the bit, for a row: eight pixels at a time seen as sixteen 16-bit lanes in the
// compiler's vector extension, one channel a lane, so that a channel times a byte is one 16-bit
// multiply. Built twice, for AVX2 (the eight pixels in one register) and for any x86-64 (two);
// the processor picks when the program starts. A lane's product is at most 255 * 255, and since a
// blended channel is at most 255, its sum with the rounding and the added colour (in the lane's
// high byte) is below 65,536: nothing carries out of its lane.
__attribute__((target_clones("avx2", "default"))) void BlendRow(Uint32* row, std::ptrdiff_t width, Uint32 keep,
                                                                Uint32 addAG, Uint32 addRB) {
  using Pixels8 = Uint32 __attribute__((vector_size(32)));
  using Lanes16 = Uint16 __attribute__((vector_size(32)));
  Lanes16 keeps, biasAG, biasRB;
  // The rounding's 1 and the colour in the high byte of each lane.
  const Uint32 pairAG = (addAG << 8) + 0x00010001u, pairRB = (addRB << 8) + 0x00010001u;
  // Each pixel fills two lanes: on little-endian x86 the even one holds green and blue, the odd
  // one alpha and red. Low halves of the pairs therefore go to even lanes and high halves to odd
  // ones.
  for (int lane = 0; lane < 16; lane += 2) {
    keeps[lane] = keeps[lane + 1] = static_cast<Uint16>(keep);
    biasAG[lane] = static_cast<Uint16>(pairAG & 0xffffu);
    biasAG[lane + 1] = static_cast<Uint16>(pairAG >> 16);
    biasRB[lane] = static_cast<Uint16>(pairRB & 0xffffu);
    biasRB[lane + 1] = static_cast<Uint16>(pairRB >> 16);
  }
  std::ptrdiff_t x = 0;
  for (; x + 8 <= width; x += 8) {
    Pixels8 p;
    // memcpy because a row may start at an address not aligned to 32 bytes.
    std::memcpy(&p, row + x, sizeof p);
    auto lanes = reinterpret_cast<Lanes16>(p);
    Lanes16 rb = (lanes & 0xff) * keeps, ag = (lanes >> 8) * keeps;
    // With blue 200, keep 127 and 50 to add: 25,400 + 99 + 12,801 is 38,300, and shifted by 8 that
    // is 149, or 99 kept plus 50.
    rb = (rb + (rb >> 8) + biasRB) >> 8;
    // Not shifted down: the high byte of each lane is already where alpha and green belong in the
    // pixel.
    ag = (ag + (ag >> 8) + biasAG) & 0xff00;
    p = reinterpret_cast<Pixels8>(static_cast<Lanes16>(ag | rb));
    std::memcpy(row + x, &p, sizeof p);
  }
  // The pixels left over go one at a time: a width of 21 takes two blocks of eight and five single
  // pixels.
  for (; x < width; ++x) row[x] = BlendPixel(row[x], keep, addAG, addRB);
}
}  // namespace

void Graphics::BlendRows(const SDL_FRect* rects, std::size_t count, SDL_Color color, const SDL_Rect& area,
                         SDL_Point origin) {
  // SDL's blend of a fill, to the bit: the colour premultiplied once, each channel of the target
  // kept by 255 - alpha, in 255ths cut toward zero; one channel a 16-bit lane, eight pixels at a time
  // (BlendRow), where SDL's own loop takes the channels of one pixel after another.
  const Uint32 a = color.a, keep = 255u - a;
  const Uint32 addRB = (color.r * a / 255u) << 16 | (color.b * a / 255u);
  // The alpha added is the colour's own, unmultiplied, so an opaque target stays opaque: 127 kept
  // plus 128 added is 255.
  const Uint32 addAG = a << 16 | (color.g * a / 255u);
  const float x0 = static_cast<float>(area.x - origin.x), y0 = static_cast<float>(area.y - origin.y);
  const float x1 = x0 + static_cast<float>(area.w), y1 = y0 + static_cast<float>(area.h);
  for (const SDL_FRect* rc = rects; rc != rects + count; ++rc) {
    float left = std::max(rc->x, x0), right = std::min(rc->x + rc->w, x1);
    float top = std::max(rc->y, y0), bottom = std::min(rc->y + rc->h, y1);
    if (!(left < right && top < bottom)) continue;
    auto from = static_cast<std::ptrdiff_t>(left) + origin.x, width = static_cast<std::ptrdiff_t>(right - left);
    for (auto y = static_cast<int>(top); y < static_cast<int>(bottom); ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface_->pixels) +
                                            static_cast<std::ptrdiff_t>(y + origin.y) * surface_->pitch) +
                  from;
      BlendRow(row, width, keep, addAG, addRB);
    }
  }
}

// whole is where the complete sprite would stand and shown is the window onto it; only their
// overlap is drawn. False means no target or no raster, while a sprite that is merely out of view
// gives true.
bool Graphics::DrawSpritePart(const std::string& name, int rasterW, int rasterH, const SDL_Rect& whole,
                              const SDL_Rect& shown, Color tint) {
  if (!renderer_) return false;
  SDL_Texture* raster = Sprite(name, rasterW, rasterH);
  if (!raster) return false;
  SDL_Rect part;
  if (whole.w <= 0 || whole.h <= 0 || !SDL_IntersectRect(&whole, &shown, &part)) return true;
  // With whole at x = 100, 200 wide, and shown at x = 150, 100 wide, this is the part from 50 to
  // 150 of the pose.
  SDL_Rect inPose{part.x - whole.x, part.y - whole.y, part.w, part.h};
  // The pose is made of the whole sprite, so moving the window over it reuses one cached copy.
  if (surfacePoses() && CanBlit() && static_cast<long>(whole.w) * whole.h <= MaxPosePixels()) {
    // Stretched texel by texel, as the software renderer draws a textured quad.
    if (const Pose* pose = Posed(name, raster, whole.w, whole.h, tint, 0.f, SDL_FLIP_NONE, SDL_ScaleModeNearest)) {
      Blit(*pose, &inPose, part.x, part.y);
      return true;
    }
  }
  FinishClear();
  int rw = 1, rh = 1;
  SDL_QueryTexture(raster, nullptr, nullptr, &rw, &rh);
  auto scaled = [](int v, int from, int to) {
    return static_cast<int>(std::lround(static_cast<double>(v) * to / from));
  };
  SDL_Rect src{scaled(inPose.x, whole.w, rw), scaled(inPose.y, whole.h, rh), 0, 0};
  // The far edge is scaled and the start subtracted, so neighbouring parts meet without gap or
  // overlap: on a sprite 100 wide with a raster of 50, the part up to 33 ends at texel 17 and the
  // next begins there.
  src.w = scaled(inPose.x + inPose.w, whole.w, rw) - src.x;
  src.h = scaled(inPose.y + inPose.h, whole.h, rh) - src.y;
  SDL_SetTextureColorMod(raster, tint.R8(), tint.G8(), tint.B8());
  SDL_SetTextureAlphaMod(raster, tint.A8());
  SDL_RenderCopy(renderer_, raster, &src, &part);
  SDL_SetTextureColorMod(raster, 255, 255, 255);
  SDL_SetTextureAlphaMod(raster, 255);
  return true;
}

void Graphics::SetSurfacePoses(bool on) {
  if (on == surfacePoses_) return;
  // Poses of the other kind hold a texture where a surface is now wanted, or the reverse, and the
  // key does not tell them apart, so all of them have to go.
  ClearPoses();
  surfacePoses_ = on;
}

void Graphics::FreePose(Pose& pose) {
  if (pose.texture) SDL_DestroyTexture(pose.texture);
  if (pose.surface) SDL_FreeSurface(pose.surface);
  // Emptied after freeing, so a second call on the same pose releases nothing twice.
  pose = Pose{};
}

// Draws the upright texture scaled, turned and tinted into a new transparent texture of bw by bh,
// which the caller owns. The upright texture's scale mode is put back as found, but its tint is
// left neutral and its blend mode set to blending.
SDL_Texture* Graphics::Bake(SDL_Texture* upright, int w, int h, Color tint, float degrees, int bw, int bh,
                            SDL_ScaleMode scale) {
  SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, bw, bh);
  if (!texture) return nullptr;
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  if (SDL_SetRenderTarget(renderer_, texture) != 0) {
    SDL_DestroyTexture(texture);
    return nullptr;
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);
  // Copied, not blended: the pose keeps the sprite's own alpha (times the tint's) for drawing later.
  SDL_SetTextureBlendMode(upright, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(upright, tint.R8(), tint.G8(), tint.B8());
  SDL_SetTextureAlphaMod(upright, tint.A8());
  // Centred in the box, as the turn is about the middle: 100 by 50 in a box of 114 by 96 starts at
  // (7, 23).
  SDL_FRect dst{(bw - w) * 0.5f, (bh - h) * 0.5f, static_cast<float>(w), static_cast<float>(h)};
  SDL_ScaleMode kept = SDL_ScaleModeLinear;
  SDL_GetTextureScaleMode(upright, &kept);
  SDL_SetTextureScaleMode(upright, scale);
  SDL_RenderCopyExF(renderer_, upright, nullptr, &dst, degrees, nullptr, SDL_FLIP_NONE);
  SDL_SetTextureScaleMode(upright, kept);
  SDL_SetTextureBlendMode(upright, SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(upright, 255, 255, 255);
  SDL_SetTextureAlphaMod(upright, 255);
  // Without this, drawing after the bake would go into the pose instead of the frame.
  SDL_SetRenderTarget(renderer_, previous);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return texture;
}

// Entries remembered as failed are part of the counts, so there can be more rasters, texts or
// fonts listed than were really loaded.
std::string Graphics::CacheReport() const {
  auto mb = [](std::size_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); };
  char line[256];
  std::snprintf(line, sizeof line,
                "caches: %zu rasters %.1f MB, %zu posed copies %.1f MB, %zu texts %.1f MB, %zu fonts", sprites_.size(),
                mb(spriteBytes_), poses_.size(), mb(posePixels_ * 4), texts_.size(), mb(textBytes_), fonts_.size());
  return line;
}

// Pointers handed out by Posed are invalid after this. Texture poses need their renderer still
// alive here.
void Graphics::ClearPoses() {
  for (auto& [key, pose] : poses_) FreePose(pose);
  poses_.clear();
  posePixels_ = 0;
}
