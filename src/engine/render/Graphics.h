#pragma once
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vec2.h"

/// The drawing target of the engine (a window, or an off-screen surface when headless) with the
/// caches of rasterised sprites and fonts, and the overlay passes drawn above the world.
class Graphics final {
 public:
  /// Sprites are read from spriteDir/NAME.svg. The newest live Graphics is the current one.
  explicit Graphics(std::filesystem::path spriteDir);
  ~Graphics();
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  /// The renderer of the running engine, or null when no render module is installed.
  static Graphics* Current();
  SDL_Renderer* renderer();
  /// Drawing area in pixels (window or off-screen target), also kept in Screen::width/height.
  int width() const;
  int height() const;
  /// Texture of content/sprites/NAME.svg rasterised at w x h pixels (cached by name and size); null if missing (logged
  /// once).
  SDL_Texture* Sprite(const std::string& name, int w, int h);
  /// The sprite's own size from its SVG (width/height attributes or viewBox), in SVG units; {0,0} if missing.
  Vec2 SpriteSize(const std::string& name);
  /// DejaVu Sans at this pixel size (bold: DejaVu Sans Bold), cached; null if the font is missing (logged once).
  TTF_Font* Font(int pixelSize, bool bold = false);
  /// A pass drawn after the world renderers and before the frame is shown or captured (the UI uses this).
  /// Passes run in the order of their sortKey. Returns an id for RemoveOverlayPass.
  int AddOverlayPass(int sortKey, std::function<void(SDL_Renderer*)> pass);
  void RemoveOverlayPass(int id);

  // --- targets, for the render module and the window loop ---
  /// Software rendering into a surface of w x h pixels; false with an error text when it fails.
  bool OpenOffscreen(int w, int h, std::string& error);
  /// A resizable, high-DPI window with an accelerated renderer (vsync unless told otherwise), or
  /// the software one when no accelerated renderer is available.
  bool OpenWindow(int w, int h, bool fullScreen, std::string& error, bool vsync = true);
  bool hasWindow() const { return window_ != nullptr; }
  SDL_Window* window() { return window_; }
  /// Switches between full screen (desktop resolution) and a window.
  void SetFullScreen(bool fullScreen);
  /// The window is full screen now.
  bool fullScreen() const { return fullScreen_; }
  /// Re-reads the drawing size after the window changed (pixels, high-DPI aware).
  void UpdateSize();
  /// Runs the overlay passes in sortKey order.
  void DrawOverlays();
  /// Shows the drawn frame in the window (nothing off-screen).
  void Present();
  /// Saves what was drawn to a PNG file; false with an error text when it cannot.
  bool SavePng(const std::string& file, std::string& error);
  /// Reads the drawn pixel at (x, y), origin top-left (tests and probes).
  Color ReadPixel(int x, int y);
  /// Number of rasterised textures held (sprites at all their sizes).
  std::size_t cachedSpriteCount() const { return sprites_.size(); }
  /// Largest number of rasterised textures kept; the least recently drawn go first.
  static constexpr std::size_t kMaxCachedSprites = 768;
  /// Pixel memory each cache keeps at most, in bytes (4 a pixel): rasters, posed copies and texts,
  /// 36 MB together. The least recently drawn go first; the newest entry always stays.
  static constexpr std::size_t kSpriteCacheBytes = 16u << 20;
  static constexpr std::size_t kPoseCacheBytes = 16u << 20;
  static constexpr std::size_t kTextCacheBytes = 4u << 20;
  /// Pixel memory the caches hold now, in bytes.
  std::size_t cachedBytes() const { return spriteBytes_ + posePixels_ * 4 + textBytes_; }
  /// One line on what the caches hold (entries and megabytes of each), for the log.
  std::string CacheReport() const;

  /// A target's textures die with it; this number changes whenever a new target is opened.
  std::uint64_t targetId() const { return target_; }

  /// White UTF-8 text rendered once and cached (tint it with SDL_SetTextureColorMod); empty when
  /// there is no font or no target. The texture belongs to the cache: never destroy it.
  struct TextTexture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
  };
  TextTexture Text(const std::string& utf8, int pixelSize, bool bold = false);
  static constexpr std::size_t kMaxCachedTexts = 256;
  /// Number of tinted and turned copies held (see DrawSprite).
  std::size_t cachedPoseCount() const { return poses_.size(); }
  /// On the off-screen target, tinted and turned copies are kept as run-length encoded surfaces and
  /// blitted straight onto the target (false: textures, as with a window). Changing it drops the copies.
  void SetSurfacePoses(bool on);
  bool surfacePoses() const { return surfacePoses_ && surface_ != nullptr; }

  // --- drawing helpers ---
  /// Draws UTF-8 text with its top-left corner at (x, y) pixels; returns the drawn size.
  Vec2 DrawText(const std::string& utf8, float x, float y, int pixelSize, Color color, bool bold = false);
  /// Draws a sprite rasterised near the drawn size (see RasterSize), centred at (cx, cy) pixels,
  /// rotated clockwise by degrees on screen, tinted and flipped; false when the sprite is missing.
  /// The sprite is kept tinted and turned at its drawn size (to half a degree), so a sprite that
  /// does not change is one plain copy per frame: the software renderer is slow at tinting and
  /// turning while it draws.
  bool DrawSprite(const std::string& name, float cx, float cy, float w, float h, float degrees, Color tint,
                  bool flipX = false, bool flipY = false);
  /// The raster size used for a sprite drawn at this many pixels: exact when small, else rounded up
  /// to steps of a sixteenth of an octave, so zooming does not fill the cache with near-copies.
  static int RasterSize(float pixels);
  /// Largest raster side in pixels; sprites drawn larger are stretched from a raster of this size.
  static constexpr int kMaxRasterPixels = 4096;
  /// Draws the sprite rasterised near rasterW x rasterH stretched over the target pixels `whole`, but
  /// only where it lies inside `shown`, tinted; false when the sprite is missing. The stretched and
  /// tinted copy is kept like a pose.
  bool DrawSpritePart(const std::string& name, int rasterW, int rasterH, const SDL_Rect& whole, const SDL_Rect& shown,
                      Color tint);
  /// Draws a texture at `at` (pixels, origin top-left), tinted. Copied one to one to whole pixels on
  /// the off-screen target, its tinted copy is kept like a pose under the name `content`, which must
  /// name everything that makes the texture what it is (it outlives the texture).
  void DrawTexture(SDL_Texture* texture, const std::string& content, const SDL_FRect& at, Color tint);
  /// Whether the target is drawn by SDL's software renderer (off-screen, or a window without GPU).
  bool softwareRenderer() const { return software_; }
  /// Fills the whole target with an opaque colour, ignoring viewport and clip. The off-screen target
  /// is filled in place: SDL's clear streams past the cache, which every later draw then misses.
  void Clear(Color color);
  /// Clear, left to the next drawing call of this class: a posed copy blitted next is not cleared
  /// under its opaque runs, which it overwrites whatever lies beneath (so a backdrop over the whole
  /// screen costs one pass over it, not two). Whoever draws through the renderer directly calls
  /// FinishClear first.
  void ClearUnderNextCopy(Color color);
  /// Does a clear left by ClearUnderNextCopy now, if one is still waiting.
  void FinishClear();
  /// Fills whole-pixel rects in one colour with the renderer's blend mode. Opaque fills on the
  /// off-screen target are written straight into its rows: SDL's fill streams each row past the
  /// cache, many times slower for the short rows of a line.
  void FillRows(const SDL_FRect* rects, std::size_t count, SDL_Color color);
  /// Fills a rectangle in pixels, origin top-left.
  void FillRect(float x, float y, float w, float h, Color color);

 private:
  struct CachedSprite {
    SDL_Texture* texture = nullptr;
    std::uint64_t lastUse = 0;
    std::size_t bytes = 0;
  };
  struct Overlay {
    int id;
    int sortKey;
    std::function<void(SDL_Renderer*)> pass;
  };
  struct CachedText {
    TextTexture text;
    std::uint64_t lastUse = 0;
    std::size_t bytes = 0;
  };
  struct Pose {
    SDL_Texture* texture = nullptr;
    /// Instead of the texture on the off-screen target (see SetSurfacePoses), with any flip applied.
    SDL_Surface* surface = nullptr;
    int width = 0;
    int height = 0;
    std::uint64_t lastUse = 0;
    /// Surfaces only: per row, the longest run of wholly opaque pixels, [first, end) (empty: none).
    std::vector<std::pair<int, int>> opaqueRuns;
  };
  using SpriteKey = std::tuple<std::string, int, int>;
  /// Sprite, drawn width and height, tint as RGBA bytes, angle in half degrees (0..719), flip (surfaces
  /// only), the size of the raster it was made from and how that was scaled.
  using PoseKey = std::tuple<std::string, int, int, std::uint32_t, int, int, int, int, int>;
  using TextKey = std::tuple<std::string, int, bool>;

  void CloseTarget();
  void ClearSprites();
  void ClearTexts();
  void ClearPoses();
  const Pose* Posed(const std::string& name, SDL_Texture* upright, int w, int h, Color tint, float degrees,
                    SDL_RendererFlip flip, SDL_ScaleMode scale = SDL_ScaleModeLinear);
  SDL_Texture* Bake(SDL_Texture* upright, int w, int h, Color tint, float degrees, int bw, int bh, SDL_ScaleMode scale);
  SDL_Surface* ReadBack(SDL_Texture* texture, int w, int h, SDL_RendererFlip flip);
  bool CanBlit();
  bool DrawArea(SDL_Rect& area, SDL_Point& origin);
  void Blit(const Pose& pose, const SDL_Rect* part, int x, int y);
  /// The waiting clear of the whole target, except where the pose's opaque runs land: `source` of
  /// the pose goes to `placed`, of which `drawn` is inside the drawing area.
  void ClearAround(const Pose& pose, const SDL_Rect& source, const SDL_Rect& placed, const SDL_Rect& drawn);
  void FillTarget(Uint32 pixel);
  /// Copies pixels [from, to) of the row of clear pixels into target row y.
  void FillClearRow(int y, int from, int to);
  /// Blends translucent whole-pixel rects into the off-screen target, inside the drawing area.
  void BlendRows(const SDL_FRect* rects, std::size_t count, SDL_Color color, const SDL_Rect& area, SDL_Point origin);
  static void FreePose(Pose& pose);
  /// The largest sprite, in drawn pixels, that is kept posed.
  long MaxPosePixels() const;
  void EvictSprites();
  SDL_Texture* Rasterise(const std::string& name, int w, int h);
  void LogOnce(const std::string& key, const std::string& line);

  std::filesystem::path spriteDir_;
  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  std::uint64_t useClock_ = 0;
  std::map<SpriteKey, CachedSprite> sprites_;
  std::map<std::string, Vec2> spriteSizes_;
  std::map<TextKey, CachedText> texts_;
  std::map<PoseKey, Pose> poses_;
  std::size_t posePixels_ = 0;
  std::size_t spriteBytes_ = 0;
  std::size_t textBytes_ = 0;
  std::map<std::pair<int, bool>, TTF_Font*> fonts_;
  std::set<std::string> logged_;
  std::vector<Overlay> overlays_;
  int nextOverlayId_ = 1;
  bool surfacePoses_ = true;
  bool software_ = false;
  bool fullScreen_ = false;
  bool ttfStarted_ = false;
  bool videoStarted_ = false;
  std::uint64_t target_ = 0;
  /// The target pixel a clear left by ClearUnderNextCopy fills with.
  std::optional<Uint32> pendingClear_;
  /// One row of the last clear's pixel: copying it is several times faster than filling.
  std::vector<Uint32> clearRow_;
};
