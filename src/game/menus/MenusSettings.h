#pragma once
#include <filesystem>
#include <string>
#include <vector>

/// The menus' settings file (content/settings/menus.json): the page of the music's author.
struct MenusSettings {
  /// A page shipped with the game, used when the file does not name another.
  static constexpr const char* kDefaultPage = "credits/music.html";

  /// A web address (http:// or https://) or a page under the content folder's credits/.
  std::string musicAuthorUrl = kDefaultPage;

  /// True for what musicAuthorUrl may be: nothing else is ever handed to the desktop's opener.
  static bool IsAllowedAddress(const std::string& url);
  static bool IsWebAddress(const std::string& url);
  /// Reads the file; a missing file gives the defaults. A broken entry adds an error naming the file
  /// and its JSON pointer and keeps the default.
  static MenusSettings Load(const std::filesystem::path& file, std::vector<std::string>& errors);
};
