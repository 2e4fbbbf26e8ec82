/*
 * Converts colours to and from hex text and 8-bit channels, and blends them.
 */
#include "engine/core/Color.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Mathf.h"

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::optional<Color> Color::FromHex(std::string_view text) {
  if (text.empty() || text[0] != '#' || (text.size() != 7 && text.size() != 9)) return std::nullopt;
  // Alpha starts at 1, so the six-digit form gives an opaque colour.
  float channels[4] = {1, 1, 1, 1};
  // The accepted lengths leave whole pairs of digits after the '#'. The pair "80" gives 8 * 16 + 0
  // = 128, then 128 / 255, about 0.502.
  for (size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
    int hi = HexDigit(text[i]);
    int lo = HexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    channels[c] = static_cast<float>(hi * 16 + lo) / 255.f;
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

std::string Color::ToHex() const {
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", R8(), G8(), B8(), A8());
  return buf;
}

Color Color::Lerp(Color a, Color b, float t) {
  t = Mathf::Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Rounds to nearest instead of cutting off: 0.5 * 255 = 127.5 becomes 128.
std::uint8_t Color::To8(float v) { return static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(v) * 255.f)); }
