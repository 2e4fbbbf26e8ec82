/*
 * Turns a JSON settings file into a PhysicsSettings value, collecting problems as text instead of
 * stopping at the first. Load checks the top-level object, then hands each section to a reader
 * that skips a bad entry and keeps the rest. Layer names are read before the ignore pairs, because
 * a pair may use a name the same file defines. The loader is also registered with SettingsFiles,
 * where it runs for its errors alone.
 */
#include "engine/physics/PhysicsSettings.h"

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "engine/core/SettingsFiles.h"
#include "engine/core/ValueCodec.h"

namespace {
using nlohmann::json;

// A layer given by number (0..31) or by one of the names in the file or the built-in ones.
int LayerOf(const json& j, const PhysicsSettings& s) {
  if (j.is_number_integer()) {
    // Read as 64 bits and range-checked before narrowing: 4294967299 cut to 32 bits first would
    // pass as layer 3.
    std::int64_t n = j.get<std::int64_t>();
    return n >= 0 && n < 32 ? static_cast<int>(n) : -1;
  }
  if (!j.is_string()) return -1;
  const std::string name = j.get<std::string>();
  static const char* builtIn[] = {"Default", "TransparentFX", "Ignore Raycast"};
  for (int i = 0; i < 3; ++i)
    if (name == builtIn[i]) return i;
  // If two layers share a name, the first entry wins. The JSON library visits keys in text order,
  // so "10" comes before "3".
  for (auto& [n, layerName] : s.layerNames)
    if (layerName == name) return n;
  return -1;
}

void ReadLayers(const json& layers, PhysicsSettings& s, const std::string& where, std::vector<std::string>& errors) {
  if (!layers.is_object()) {
    errors.push_back(where + "/layers: expected an object of layer numbers to names");
    return;
  }
  for (auto& [key, value] : layers.items()) {
    char* end = nullptr;
    long n = std::strtol(key.c_str(), &end, 10);
    // Text after the digits, as in "4x", leaves end short of the terminator. Numbers 0 to 2 are
    // refused because they have built-in names.
    if (key.empty() || *end != '\0' || n < 3 || n > 31)
      errors.push_back(where + "/layers/" + key + ": expected a layer number from 3 to 31");
    else if (!value.is_string() || value.get<std::string>().empty())
      errors.push_back(where + "/layers/" + key + ": expected a layer name");
    else
      s.layerNames.emplace_back(static_cast<int>(n), value.get<std::string>());
  }
}

void ReadIgnore(const json& pairs, PhysicsSettings& s, const std::string& where, std::vector<std::string>& errors) {
  if (!pairs.is_array()) {
    errors.push_back(where + "/ignore: expected a list of layer pairs");
    return;
  }
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const json& p = pairs[i];
    std::string at = where + "/ignore/" + std::to_string(i);
    // Anything but a two-element array gives -1 for both sides, so the one test below covers bad
    // shape and unknown layers.
    int a = p.is_array() && p.size() == 2 ? LayerOf(p[0], s) : -1;
    int b = p.is_array() && p.size() == 2 ? LayerOf(p[1], s) : -1;
    if (a < 0 || b < 0)
      errors.push_back(at + ": expected a pair of known layers, got " + ValueCodec::Describe(p));
    else
      s.SetIgnore(a, b, true);
  }
}
}  // namespace

void PhysicsSettings::SetIgnore(int a, int b, bool on) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  auto bit = [](int n) { return std::uint32_t{1} << n; };
  // Both masks change together: layers 3 and 5 set bit 5 in ignore[3] and bit 3 in ignore[5].
  if (on) {
    ignore[a] |= bit(b);
    ignore[b] |= bit(a);
  } else {
    ignore[a] &= ~bit(b);
    ignore[b] &= ~bit(a);
  }
}

PhysicsSettings PhysicsSettings::Load(const std::filesystem::path& file, std::vector<std::string>& errors) {
  PhysicsSettings s;
  std::error_code ec;
  // This overload does not throw; a path whose status cannot be read counts as missing.
  if (!std::filesystem::exists(file, ec)) return s;
  const std::string where = file.string() + ":";
  json j;
  std::string error;
  if (!JsonText::ReadFile(file, j, error) || !j.is_object()) {
    errors.push_back(where + " " + (error.empty() ? "not a JSON object" : error) +
                     "; the default physics settings are used");
    return s;
  }
  // Keys that begin with an underscore pass without a message.
  for (auto& [key, value] : j.items())
    if (key != "gravity" && key != "layers" && key != "ignore" && key.rfind('_', 0) != 0)
      errors.push_back(where + " /" + key + ": unknown setting");
  if (j.contains("gravity")) {
    const json& g = j["gravity"];
    std::vector<ValueError> bad;
    if (!ValueCodec::FromJson(TypeOf<Vec2>(), &s.gravity, g, nullptr, "/gravity", bad) || g.size() != 2)
      errors.push_back(where + " /gravity: expected [x, y] with numbers from -1000000 to 1000000, got " +
                       ValueCodec::Describe(g));
  }
  if (j.contains("layers")) ReadLayers(j["layers"], s, where + " ", errors);
  if (j.contains("ignore")) ReadIgnore(j["ignore"], s, where + " ", errors);
  return s;
}

namespace {
const bool registered = SettingsFiles::Add(
    "physics.json",
    [](const std::filesystem::path& file, std::vector<std::string>& errors) { PhysicsSettings::Load(file, errors); });
}  // namespace
