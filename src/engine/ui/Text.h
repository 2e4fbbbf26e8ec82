#pragma once
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <string>
#include <vector>

#include "engine/core/Vec2.h"
#include "engine/ui/Graphic.h"

/// Where text sits in its rect.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

/// UTF-8 text in DejaVu Sans, wrapped at word breaks inside its rect.
class Text final : public Graphic {
 public:
  std::string text;
  /// Height of the font in canvas units.
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool bold = false;
  /// Distance between lines as a multiple of the font's own line height.
  float lineSpacing = 1.f;

  Text();
  ~Text() override;

  /// The lines the text breaks into at this width in pixels (no limit when width <= 0).
  static std::vector<std::string> WrapLines(TTF_Font* font, const std::string& text, int width);
  /// The end of the drawn text (pixels, origin bottom-left) and the line height, from the latest draw.
  Vec2 endOfText() const { return endOfText_; }
  float lineHeight() const { return lineHeight_; }

  void Draw(const UIDrawContext& context, const Rect& rect) override;
  void OnDestroy() override;
  void Reflect(Reflector& r) override;

 private:
  struct Key {
    std::string text;
    int pixelSize = 0;
    int width = 0;
    int column = 0;
    float lineSpacing = 1.f;
    bool bold = false;
    SDL_Renderer* renderer = nullptr;
    SDL_Window* window = nullptr;
    bool operator==(const Key&) const = default;
  };
  bool Rebuild(const UIDrawContext& context, const Key& key);
  void Release();

  Key key_;
  SDL_Texture* texture_ = nullptr;
  /// Names the sheet's content, for the tinted copies the renderer keeps of it.
  std::string content_;
  Vec2 size_;
  Vec2 lastLineEnd_;  // relative to the texture's top-left, pixels
  Vec2 endOfText_;
  float lineHeight_ = 0.f;
};
