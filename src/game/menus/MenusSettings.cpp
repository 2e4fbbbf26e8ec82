/*
 * Reads the menu settings from JSON, keeping the default wherever an entry cannot be used. Load
 * starts from a default object, gathers its messages in errors and takes an address only once
 * IsAllowedAddress accepts it. The same Load is registered for menus.json at the end, where only
 * its messages matter.
 */
#include "game/menus/MenusSettings.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/ContentName.h"
#include "engine/core/JsonText.h"
#include "engine/core/SettingsFiles.h"
#include "engine/core/ValueCodec.h"

bool MenusSettings::IsWebAddress(const std::string& url) {
  bool scheme = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
  // Refuses spaces and control characters. The cast matters where char is signed: bytes of
  // non-ASCII letters would be negative there and count as below a space.
  return scheme && std::none_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

bool MenusSettings::IsAllowedAddress(const std::string& url) {
  return IsWebAddress(url) || (url.rfind("credits/", 0) == 0 && ContentName::IsSafe(url));
}

MenusSettings MenusSettings::Load(const std::filesystem::path& file, std::vector<std::string>& errors) {
  MenusSettings s;
  std::error_code ec;
  // With an error code, exists does not throw but returns false on failure, so a path that cannot
  // be examined also gives the defaults.
  if (!std::filesystem::exists(file, ec)) return s;
  const std::string where = file.string() + ":";
  nlohmann::json j;
  std::string error;
  if (!JsonText::ReadFile(file, j, error) || !j.is_object()) {
    errors.push_back(where + " " + (error.empty() ? "not a JSON object" : error) +
                     "; the default menu settings are used");
    return s;
  }
  // An unknown key is reported and the remaining keys are still read. The value's type is tested
  // before get, which throws on anything but a string.
  for (auto& [key, value] : j.items()) {
    if (key != "musicAuthorUrl") {
      errors.push_back(where + " /" + key + ": unknown setting \"" + key + "\"");
    } else if (!value.is_string() || !IsAllowedAddress(value.get<std::string>())) {
      errors.push_back(where + " /musicAuthorUrl: expected a web address (https://…) or a page under credits/, got " +
                       ValueCodec::Describe(value) + "; using " + s.musicAuthorUrl);
    } else {
      s.musicAuthorUrl = value.get<std::string>();
    }
  }
  return s;
}

namespace {
const bool registered = SettingsFiles::Add(
    "menus.json",
    [](const std::filesystem::path& file, std::vector<std::string>& errors) { MenusSettings::Load(file, errors); });
}  // namespace
