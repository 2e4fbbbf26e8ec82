/*
 * Holds a colour as four floats, opaque white by default, with bytes computed on demand. The
 * constructor does not limit the channels; the conversion to bytes does.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// An RGBA colour with channels in 0..1.
struct Color {
  float r = 1.f;
  float g = 1.f;
  float b = 1.f;
  float a = 1.f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}
  // Compares the floats exactly, so two colours that give the same bytes can still be unequal.
  constexpr bool operator==(const Color&) const = default;

  /// Parses "#rrggbb" or "#rrggbbaa"; nothing for any other text.
  static std::optional<Color> FromHex(std::string_view text);
  std::string ToHex() const;
  static Color Lerp(Color a, Color b, float t);
  std::uint8_t R8() const { return To8(r); }
  std::uint8_t G8() const { return To8(g); }
  std::uint8_t B8() const { return To8(b); }
  std::uint8_t A8() const { return To8(a); }

  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  // Softer than full red plus green: 0.92 * 255 rounds to 235 and 0.016 * 255 to 4, so ToHex gives
  // "#ffeb04ff".
  static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }

 private:
  static std::uint8_t To8(float v);
};
