/*
 * Supplies the device name from an override or from the machine. Name looks at the override first
 * on each call, so setting or clearing it takes effect at once. ReadFrom does the reading and
 * falls back when nothing is left after trimming.
 */
#include "game/progress/DeviceModel.h"

#include <fstream>
#include <iterator>
#include <optional>

namespace {
std::optional<std::string>& OverrideSlot() {
  static std::optional<std::string> name;
  return name;
}

std::string Trim(const std::string& text) {
  const char* blanks = " \t\r\n\v\f";
  std::size_t first = text.find_first_not_of(blanks);
  // Needed for blank text: substr would throw if given npos as its start.
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}
}  // namespace

const std::string& DeviceModel::Name() {
  if (OverrideSlot()) return *OverrideSlot();
  static const std::string machine = ReadFrom("/sys/devices/virtual/dmi/id/product_name");
  return machine;
}

void DeviceModel::Override(std::string name) { OverrideSlot() = std::move(name); }

void DeviceModel::ClearOverride() { OverrideSlot().reset(); }

std::string DeviceModel::ReadFrom(const std::filesystem::path& productNameFile) {
  std::ifstream in(productNameFile);
  // A file that did not open yields no characters and so takes the same path as a blank one.
  std::string text{std::istreambuf_iterator<char>(in), {}};
  std::string model = Trim(text);
  return model.empty() ? fallback : model;
}
