/*
 * Computes a CRC-32 byte by byte from a table that the constructor fills. Calculate only reads
 * that table, so one instance serves repeated calls. For reflection, the table is shown as texts,
 * and the static Calculate goes through the instance that PlayerPrefsHook shares.
 */
#include "game/progress/CheckUtil.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Reflector.h"
#include "engine/core/TypeRegistry.h"
#include "game/progress/PlayerPrefsHook.h"

CheckUtil::CheckUtil() {
  for (std::uint32_t i = 0; i < _lookupTable.size(); ++i) {
    std::uint32_t entry = i;
    // Eight steps, lowest bit first: index 0x80 shifts down to 1 in seven steps, and the eighth
    // turns it into the polynomial itself, 0xEDB88320.
    for (int bit = 0; bit < 8; ++bit) entry = (entry & 1u) ? (entry >> 1) ^ polynomial : entry >> 1;
    _lookupTable[i] = entry;
  }
}

std::uint32_t CheckUtil::Calculate(std::string_view bytes) const {
  std::uint32_t h = 0xFFFFFFFFu;
  // The low byte of h mixed with the input byte picks the entry that stands for the eight bits
  // shifted out.
  for (char c : bytes) h = _lookupTable[(static_cast<std::uint8_t>(c) ^ h) & 0xFFu] ^ (h >> 8);
  return ~h;
}

void CheckUtil::Reflect(Reflector& r) {
  r.Property<std::vector<std::string>>(
      "_lookupTable",
      [this] {
        std::vector<std::string> out;
        out.reserve(_lookupTable.size());
        // Each text needs ten characters and the terminator.
        char text[16];
        for (std::uint32_t v : _lookupTable) {
          std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(v));
          out.emplace_back(text);
        }
        return out;
      },
      [](const std::vector<std::string>&) {});
}

namespace {
// The checksum as a decimal text, the reflection table having no unsigned kind.
std::string CalculateText(const std::string& bytes) { return std::to_string(PlayerPrefsHook::check.Calculate(bytes)); }

const bool checkUtilRegistered = TypeRegistry::Instance().AddClass("CheckUtil", [](ClassBuilder& t) {
  t.StaticMethod("Calculate", &CalculateText).Summary("CRC-32 (polynomial 0xEDB88320) of a text, in decimal.");
});
}  // namespace
