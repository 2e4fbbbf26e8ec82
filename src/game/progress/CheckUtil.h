#pragma once
#include <array>
#include <cstdint>
#include <string_view>

class Reflector;

/// A table-driven 32-bit cyclic redundancy check over bytes: the common reflected CRC-32
/// (polynomial 0xEDB88320, all bits set at the start, complemented at the end), so that
/// Calculate("123456789") is 0xCBF43926.
class CheckUtil final {
 public:
  static constexpr std::uint32_t polynomial = 0xEDB88320u;

  /// Builds the lookup table.
  CheckUtil();

  /// The checksum of the bytes; 0 for no bytes.
  std::uint32_t Calculate(std::string_view bytes) const;

  /// The table, read-only, as hexadecimal texts.
  void Reflect(Reflector& r);

  std::array<std::uint32_t, 256> _lookupTable{};
};
