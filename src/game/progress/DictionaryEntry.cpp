/*
 * Exposes one index pair to the reflector. A text that is not wholly a decimal number within 32
 * bits is ignored and leaves Value unchanged.
 */
#include "game/progress/DictionaryEntry.h"

#include <charconv>

#include "engine/core/Reflector.h"

void DictionaryEntry::Reflect(Reflector& r) {
  r.Field("Key", Key);
  r.Property<std::string>(
      "Value", [this] { return std::to_string(Value); },
      [this](const std::string& text) {
        std::uint32_t parsed = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
        if (ec == std::errc() && end == text.data() + text.size()) Value = parsed;
      },
      FieldFlags::Designer);
}
