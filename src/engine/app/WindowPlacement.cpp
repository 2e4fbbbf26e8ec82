/*
 * Turns the remembered window size and full-screen flag into JSON and back, and parses a size
 * given as text. Load works on a copy of the defaults and hands it out only when every value it
 * checked was good, while FromText answers with nothing instead of defaults. Both hold sides to
 * the same range, kMinSide to kMaxSide inclusive.
 */
#include "engine/app/WindowPlacement.h"

#include <charconv>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/Log.h"

namespace {
using json = nlohmann::json;

// A missing key counts as success and leaves side as it was, so a file may give only some values.
// False means the value was present but unusable, and the reason has been logged.
bool ReadPlacementSide(const json& j, const char* key, int& side, const std::filesystem::path& file) {
  if (!j.contains(key)) return true;
  const json& v = j[key];
  // Reading as long long lets a number too big for int fail the range check instead of being
  // narrowed first. 540.0 is refused too, since JSON holds it as a float.
  if (!v.is_number_integer() || v.get<long long>() < WindowPlacement::kMinSide ||
      v.get<long long>() > WindowPlacement::kMaxSide) {
    Log::Error(file.string() + ": \"" + key + "\" must be a whole number from " +
               std::to_string(WindowPlacement::kMinSide) + " to " + std::to_string(WindowPlacement::kMaxSide));
    return false;
  }
  side = v.get<int>();
  return true;
}
}  // namespace

std::optional<WindowPlacement> WindowPlacement::FromText(const std::string& text) {
  WindowPlacement placement;
  const char* end = text.data() + text.size();
  auto [afterWidth, widthError] = std::from_chars(text.data(), end, placement.width);
  // Digits must follow the x, so "540x" fails here or in the second parse, as does a width that
  // overflows int.
  if (widthError != std::errc() || afterWidth == end || *afterWidth != 'x') return std::nullopt;
  auto [afterHeight, heightError] = std::from_chars(afterWidth + 1, end, placement.height);
  // The second number must use up the text: "540x960" passes, "540x960 " does not.
  if (heightError != std::errc() || afterHeight != end) return std::nullopt;
  auto inRange = [](int side) { return side >= kMinSide && side <= kMaxSide; };
  if (!inRange(placement.width) || !inRange(placement.height)) return std::nullopt;
  return placement;
}

std::filesystem::path WindowPlacement::FileIn(const std::filesystem::path& dataDir) { return dataDir / "window.json"; }

WindowPlacement WindowPlacement::Load(const std::filesystem::path& file) {
  WindowPlacement placement;
  std::error_code ec;
  if (file.empty() || !std::filesystem::exists(file, ec)) return placement;
  std::ifstream in(file);
  // With exceptions off, a syntax error gives a discarded value, which the next check catches.
  json j = json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    Log::Error(file.string() + ": not a window placement (a JSON object); the window opens at its default size");
    return placement;
  }
  WindowPlacement read = placement;
  // A bad width stops the chain, so the height is then neither read nor logged.
  bool ok = ReadPlacementSide(j, "width", read.width, file) && ReadPlacementSide(j, "height", read.height, file);
  if (j.contains("fullScreen")) {
    if (j["fullScreen"].is_boolean())
      read.fullScreen = j["fullScreen"].get<bool>();
    else {
      Log::Error(file.string() + ": \"fullScreen\" must be true or false");
      ok = false;
    }
  }
  // One bad value drops the whole file: a good width beside a height of 50 still gives 540 by 960.
  return ok ? read : placement;
}

bool WindowPlacement::Save(const std::filesystem::path& file) const {
  std::ofstream out(file, std::ios::trunc);
  out << json{{"width", width}, {"height", height}, {"fullScreen", fullScreen}}.dump(2) << '\n';
  if (!out) {
    Log::Error("cannot write the window placement to " + file.string());
    return false;
  }
  return true;
}
