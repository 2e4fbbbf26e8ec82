#include "engine/render/Graphics.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <pugixml.hpp>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"

namespace {
Graphics* current = nullptr;

constexpr const char* kFontRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kFontBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr int kMaxSpritePixels = 4096;

/// Leading number of an SVG length ("100", "100px", "2.5e1"); 0 when there is none or it is relative.
float SvgLength(const char* text) {
  if (!text || !*text) return 0.f;
  char* end = nullptr;
  float v = std::strtof(text, &end);
  if (end == text || (end && *end == '%')) return 0.f;
  return v > 0.f ? v : 0.f;
}

/// A sprite name is a file name under the sprite folder; it may not climb out of it.
bool IsSafeSpriteName(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
  std::filesystem::path p(name);
  for (auto& part : p)
    if (part == "..") return false;
  return name.find('\\') == std::string::npos && name.find(':') == std::string::npos;
}
}  // namespace

Graphics::Graphics(std::filesystem::path spriteDir) : spriteDir_(std::move(spriteDir)), previous_(current) {
  current = this;
  if (TTF_WasInit() || TTF_Init() == 0) ttfStarted_ = true;
  IMG_Init(IMG_INIT_PNG);
}

Graphics::~Graphics() {
  CloseTarget();
  for (auto& [key, font] : fonts_) TTF_CloseFont(font);
  fonts_.clear();
  if (ttfStarted_) TTF_Quit();
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (current == this) current = previous_;
}

Graphics* Graphics::Current() { return current; }
SDL_Renderer* Graphics::renderer() { return renderer_; }
int Graphics::width() const { return width_; }
int Graphics::height() const { return height_; }

void Graphics::CloseTarget() {
  ClearSprites();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  if (window_) SDL_DestroyWindow(window_);
  renderer_ = nullptr;
  surface_ = nullptr;
  window_ = nullptr;
}

bool Graphics::OpenOffscreen(int w, int h, std::string& error) {
  CloseTarget();
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) {
    error = std::string("cannot create the off-screen renderer: ") + SDL_GetError();
    CloseTarget();
    return false;
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  UpdateSize();
  return true;
}

bool Graphics::OpenWindow(int w, int h, bool fullScreen, std::string& error) {
  if (!videoStarted_) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = std::string("cannot start the video system: ") + SDL_GetError();
      return false;
    }
    videoStarted_ = true;
  }
  CloseTarget();
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  window_ = SDL_CreateWindow("Holeshot", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!window_) {
    error = std::string("cannot open the window: ") + SDL_GetError();
    return false;
  }
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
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
  Screen::fullScreen = fullScreen;
  UpdateSize();
  return true;
}

void Graphics::SetFullScreen(bool fullScreen) {
  if (!window_) return;
  SDL_SetWindowFullscreen(window_, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  Screen::fullScreen = fullScreen;
  UpdateSize();
}

void Graphics::UpdateSize() {
  if (!renderer_) return;
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return;
  width_ = w;
  height_ = h;
  Screen::width = w;
  Screen::height = h;
  if (window_) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    Screen::dpi = ww > 0 ? 96.f * static_cast<float>(w) / static_cast<float>(ww) : 96.f;
  }
}

void Graphics::LogOnce(const std::string& key, const std::string& line) {
  if (logged_.insert(key).second) Log::Warning(line);
}

Vec2 Graphics::SpriteSize(const std::string& name) {
  if (auto it = spriteSizes_.find(name); it != spriteSizes_.end()) return it->second;
  Vec2 size;
  pugi::xml_document doc;
  if (IsSafeSpriteName(name) && doc.load_file((spriteDir_ / (name + ".svg")).c_str())) {
    auto svg = doc.child("svg");
    size = {SvgLength(svg.attribute("width").value()), SvgLength(svg.attribute("height").value())};
    float vx = 0, vy = 0, vw = 0, vh = 0;
    if ((size.x <= 0 || size.y <= 0) &&
        std::sscanf(svg.attribute("viewBox").value(), "%f%*[ ,]%f%*[ ,]%f%*[ ,]%f", &vx, &vy, &vw, &vh) == 4 && vw > 0 &&
        vh > 0)
      size = {vw, vh};
    if (size.x <= 0 || size.y <= 0) size = {};
  }
  if (size == Vec2{}) LogOnce("size:" + name, "sprite \"" + name + "\" has no size (missing or not an SVG file)");
  spriteSizes_[name] = size;
  return size;
}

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
  sprites_[key] = {texture, ++useClock_};
  EvictSprites();
  return texture;
}

SDL_Texture* Graphics::Rasterise(const std::string& name, int w, int h) {
  if (!IsSafeSpriteName(name)) {
    LogOnce("name:" + name, "sprite name \"" + name + "\" is not a file name under " + spriteDir_.string());
    return nullptr;
  }
  auto file = spriteDir_ / (name + ".svg");
  SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
  SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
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
  while (sprites_.size() > kMaxCachedSprites) {
    auto oldest = std::min_element(sprites_.begin(), sprites_.end(),
                                   [](auto& a, auto& b) { return a.second.lastUse < b.second.lastUse; });
    if (oldest->second.texture) SDL_DestroyTexture(oldest->second.texture);
    sprites_.erase(oldest);
  }
}

void Graphics::ClearSprites() {
  for (auto& [key, sprite] : sprites_)
    if (sprite.texture) SDL_DestroyTexture(sprite.texture);
  sprites_.clear();
}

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
  auto at = std::upper_bound(overlays_.begin(), overlays_.end(), sortKey,
                             [](int key, const Overlay& o) { return key < o.sortKey; });
  overlays_.insert(at, Overlay{id, sortKey, std::move(pass)});
  return id;
}

void Graphics::RemoveOverlayPass(int id) {
  std::erase_if(overlays_, [id](const Overlay& o) { return o.id == id; });
}

void Graphics::DrawOverlays() {
  if (!renderer_) return;
  // A pass may add or remove passes while it runs, so iterate over a copy of the list.
  auto passes = overlays_;
  for (auto& o : passes)
    if (o.pass) o.pass(renderer_);
}

void Graphics::Present() {
  if (window_ && renderer_) SDL_RenderPresent(renderer_);
}

bool Graphics::SavePng(const std::string& file, std::string& error) {
  if (!renderer_) {
    error = "nothing to capture: no drawing target";
    return false;
  }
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

Color Graphics::ReadPixel(int x, int y) {
  Uint8 px[4] = {0, 0, 0, 0};
  SDL_Rect r{x, y, 1, 1};
  if (!renderer_ || x < 0 || y < 0 || x >= width_ || y >= height_ ||
      SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_RGBA32, px, 4) != 0)
    return Color::clear();
  return {px[0] / 255.f, px[1] / 255.f, px[2] / 255.f, px[3] / 255.f};
}

Vec2 Graphics::DrawText(const std::string& utf8, float x, float y, int pixelSize, Color color, bool bold) {
  TTF_Font* font = Font(pixelSize, bold);
  if (!font || utf8.empty() || !renderer_) return {};
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{color.R8(), color.G8(), color.B8(), 255});
  if (!surface) return {};
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  Vec2 size{static_cast<float>(surface->w), static_cast<float>(surface->h)};
  SDL_FreeSurface(surface);
  if (!texture) return {};
  SDL_SetTextureAlphaMod(texture, color.A8());
  SDL_FRect dst{x, y, size.x, size.y};
  SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
  SDL_DestroyTexture(texture);
  return size;
}

void Graphics::FillRect(float x, float y, float w, float h, Color color) {
  if (!renderer_) return;
  SDL_SetRenderDrawColor(renderer_, color.R8(), color.G8(), color.B8(), color.A8());
  SDL_FRect r{x, y, w, h};
  SDL_RenderFillRectF(renderer_, &r);
}
