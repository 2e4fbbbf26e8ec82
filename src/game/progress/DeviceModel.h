#pragma once
#include <filesystem>
#include <string>

/// The device-model name that every stored value's checksum is tied to: the machine's model as
/// the firmware reports it (/sys/devices/virtual/dmi/id/product_name, surrounding blanks removed),
/// or "Desktop" where none can be read. Values copied from a machine of another model fail the
/// check and read as their defaults.
class DeviceModel final {
 public:
  static constexpr const char* fallback = "Desktop";

  /// The name in force: the override when one is set, else the machine's (read once).
  static const std::string& Name();
  /// Replaces the name for the rest of the run (tests, a second device in a test).
  static void Override(std::string name);
  /// Returns to the machine's own name.
  static void ClearOverride();
  /// The model named by a product-name file, or the fallback when it is missing or blank.
  static std::string ReadFrom(const std::filesystem::path& productNameFile);
};
