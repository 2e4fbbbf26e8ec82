#pragma once
#include <cstdint>
#include <string>

class Reflector;

/// One pair of the checksum index: a key and the checksum of its value.
class DictionaryEntry final {
 public:
  std::string Key;
  std::uint32_t Value = 0;

  /// The checksum reads and writes as a decimal text, the reflection table having no unsigned kind.
  void Reflect(Reflector& r);
  bool operator==(const DictionaryEntry&) const = default;
};
