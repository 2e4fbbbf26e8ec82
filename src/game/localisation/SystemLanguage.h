#pragma once
#include <string>
#include <string_view>

/// The desktop's language, from its locale ("uk_UA.UTF-8", "fr", "zh_TW.UTF-8@latin").
class SystemLanguage final {
 public:
  /// The name of a locale no language can be read from ("", "C", "POSIX").
  static constexpr const char* unknown = "Unknown";
  /// The name of a language the game has no name for ("hi_IN").
  static constexpr const char* other = "Other";

  /// The language a locale names: "Ukrainian", "Chinese Traditional", "Serbo-Croatian"…
  static std::string NameOf(std::string_view locale);
  /// The locale that decides the language of messages: LC_ALL, else LC_MESSAGES, else LANG
  /// (the first that is set and not empty).
  static std::string LocaleFromEnvironment();
  /// The game's language for a name: 0 Russian, 1 English, -1 none.
  static int LanguageNumber(std::string_view name);
  /// LanguageNumber of the desktop's language.
  static int FromEnvironment();
};
