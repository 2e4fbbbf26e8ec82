/*
 * Turns the advertising JSON file into an AdsSettings that starts from the defaults and is
 * overwritten entry by entry. Load hands each known top-level key to a reader for its kind of
 * value; the reader either writes the setting or appends to the shared error list, so one bad
 * entry does not stop the rest. Ad unit lookups later fall back from the platform to "default" to
 * the built-in id.
 */
#include "game/ads/AdsSettings.h"

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "engine/core/SettingsFiles.h"
#include "engine/core/ValueCodec.h"
#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace {
using nlohmann::json;

// The range texts passed in Load spell out these limits, so change both together.
constexpr float kMaxVideoSeconds = 600.f;
constexpr float kMaxLoadDelay = 60.f;

// A plain text serves all platforms and is stored under "default". An object is read per platform:
// {"ios": "x", "linux": ""} stores ios and reports linux, which then falls back at lookup.
void ReadAdUnits(const json& value, AdsSettings& s, const std::string& where, std::vector<std::string>& errors) {
  if (value.is_string() && !value.get<std::string>().empty()) {
    s.adUnitIds["default"] = value.get<std::string>();
    return;
  }
  if (!value.is_object()) {
    errors.push_back(where + "/adUnitId: expected an object of platform names to ad unit ids");
    return;
  }
  for (auto& [platform, id] : value.items()) {
    if (id.is_string() && !id.get<std::string>().empty())
      s.adUnitIds[platform] = id.get<std::string>();
    else
      errors.push_back(where + "/adUnitId/" + platform + ": expected an ad unit id (a non-empty text), got " +
                       ValueCodec::Describe(id));
  }
}

// Seconds above min (or from min, with allowMin) up to max; range is how the error states them.
void ReadSeconds(const json& value, float& out, float min, float max, bool allowMin, const char* range,
                 const std::string& at, std::vector<std::string>& errors) {
  if (!value.is_number()) {
    errors.push_back(at + ": expected a number of seconds, got " + ValueCodec::Describe(value));
    return;
  }
  // The range is tested before narrowing: 600.00001 is refused here, though as a float it would
  // round to 600.
  double v = value.get<double>();
  // With a minimum of 0, videoSeconds refuses 0 while loadDelay accepts it.
  bool aboveMin = allowMin ? v >= min : v > min;
  if (!aboveMin || v > max) {
    errors.push_back(at + ": " + ValueCodec::Describe(value) + " is out of range (" + range + ")");
    return;
  }
  out = static_cast<float>(v);
}

void ReadSwitch(const json& value, bool& out, const std::string& at, std::vector<std::string>& errors) {
  if (value.is_boolean())
    out = value.get<bool>();
  else
    errors.push_back(at + ": expected true or false, got " + ValueCodec::Describe(value));
}
}  // namespace

std::string AdsSettings::AdUnitIdFor(const std::string& platform) const {
  if (auto it = adUnitIds.find(platform); it != adUnitIds.end()) return it->second;
  if (auto it = adUnitIds.find("default"); it != adUnitIds.end()) return it->second;
  return kDefaultAdUnitId;
}

// Android compilers also define __linux__, so Android has to be tested first. On an unlisted
// platform the name is "default", which leads straight to that entry.
std::string AdsSettings::PlatformName() {
#if defined(__ANDROID__)
  return "android";
#elif defined(__APPLE__)
#if TARGET_OS_IPHONE
  return "ios";
#else
  return "macos";
#endif
#elif defined(_WIN32)
  return "windows";
#elif defined(__linux__)
  return "linux";
#else
  return "default";
#endif
}

AdsSettings AdsSettings::Load(const std::filesystem::path& file, std::vector<std::string>& errors) {
  AdsSettings s;
  const std::string where = file.string() + ":";
  json j;
  std::string error;
  if (!JsonText::ReadFile(file, j, error)) {
    // rfind with position 0 tests only the start of the text; the reader's longer messages are
    // shortened, others pass unchanged.
    if (error.rfind("cannot open", 0) == 0) error = "cannot open the file";
    if (error.rfind("not valid JSON", 0) == 0) error = "not a JSON object";
    errors.push_back(where + " " + error + "; the default advertising settings are used");
    return s;
  }
  if (!j.is_object()) {
    errors.push_back(where + " not a JSON object; the default advertising settings are used");
    return s;
  }
  for (auto& [key, value] : j.items()) {
    const std::string at = where + " /" + key;
    if (key == "adUnitId")
      ReadAdUnits(value, s, where + " ", errors);
    else if (key == "videoSeconds")
      ReadSeconds(value, s.videoSeconds, 0.f, kMaxVideoSeconds, false, "more than 0, at most 600 seconds", at, errors);
    else if (key == "loadDelay")
      ReadSeconds(value, s.loadDelay, 0.f, kMaxLoadDelay, true, "0 to 60 seconds", at, errors);
    else if (key == "available")
      ReadSwitch(value, s.available, at, errors);
    else if (key == "failLoad")
      ReadSwitch(value, s.failLoad, at, errors);
    else if (key == "failShow")
      ReadSwitch(value, s.failShow, at, errors);
    else
      errors.push_back(at + ": unknown setting \"" + key + "\"");
  }
  return s;
}

namespace {
// Initialising this constant registers the file. The callback drops the loaded settings and keeps
// only the errors.
const bool registered = SettingsFiles::Add(
    "ads.json",
    [](const std::filesystem::path& file, std::vector<std::string>& errors) { AdsSettings::Load(file, errors); });
}  // namespace
