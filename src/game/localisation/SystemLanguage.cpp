/*
 * Turns the process's locale variables into one of the game's language numbers. The first usable
 * variable gives a locale, its leading code is looked up as a language name, and two lists map
 * that name to Russian or English. A name in neither list gives -1, which leaves the decision to
 * the caller. The steps share no state, so each can be called on its own.
 */
#include "game/localisation/SystemLanguage.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <utility>

namespace {
using Pair = std::pair<std::string_view, std::string_view>;

// Language codes of locales (ISO 639-1, with the older codes some systems still use).
constexpr std::array kLanguages = {
    Pair{"af", "Afrikaans"},      Pair{"ar", "Arabic"},         Pair{"eu", "Basque"},
    Pair{"be", "Belarusian"},     Pair{"bg", "Bulgarian"},      Pair{"ca", "Catalan"},
    Pair{"zh", "Chinese"},        Pair{"cs", "Czech"},          Pair{"da", "Danish"},
    Pair{"nl", "Dutch"},          Pair{"en", "English"},        Pair{"et", "Estonian"},
    Pair{"fo", "Faroese"},        Pair{"fi", "Finnish"},        Pair{"fr", "French"},
    Pair{"de", "German"},         Pair{"el", "Greek"},          Pair{"he", "Hebrew"},
    Pair{"iw", "Hebrew"},         Pair{"hu", "Hungarian"},      Pair{"is", "Icelandic"},
    Pair{"id", "Indonesian"},     Pair{"in", "Indonesian"},     Pair{"it", "Italian"},
    Pair{"ja", "Japanese"},       Pair{"ko", "Korean"},         Pair{"lv", "Latvian"},
    Pair{"lt", "Lithuanian"},     Pair{"no", "Norwegian"},      Pair{"nb", "Norwegian"},
    Pair{"nn", "Norwegian"},      Pair{"pl", "Polish"},         Pair{"pt", "Portuguese"},
    Pair{"ro", "Romanian"},       Pair{"ru", "Russian"},        Pair{"sh", "Serbo-Croatian"},
    Pair{"sr", "Serbo-Croatian"}, Pair{"hr", "Serbo-Croatian"}, Pair{"bs", "Serbo-Croatian"},
    Pair{"sk", "Slovak"},         Pair{"sl", "Slovenian"},      Pair{"es", "Spanish"},
    Pair{"sv", "Swedish"},        Pair{"th", "Thai"},           Pair{"tr", "Turkish"},
    Pair{"uk", "Ukrainian"},      Pair{"vi", "Vietnamese"},
};

// Names that select Russian. Because unknown is among them, a system with no locale set, or with
// "C", gets 0 rather than -1.
constexpr std::array<std::string_view, 8> kRussian = {"Belarusian", "Bulgarian", "Estonian",  "Russian",
                                                      "Slovak",     "Slovenian", "Ukrainian", SystemLanguage::unknown};
// Names that select English. Together with kRussian, this covers the names in kLanguages and the
// Chinese variants; a language added there needs an entry in one of the two lists, or it ends up
// as -1.
constexpr std::array<std::string_view, 35> kEnglish = {"Afrikaans",
                                                       "Arabic",
                                                       "Basque",
                                                       "Catalan",
                                                       "Chinese",
                                                       "Chinese Simplified",
                                                       "Chinese Traditional",
                                                       "Czech",
                                                       "Danish",
                                                       "Dutch",
                                                       "English",
                                                       "Faroese",
                                                       "Finnish",
                                                       "French",
                                                       "German",
                                                       "Greek",
                                                       "Hebrew",
                                                       "Hungarian",
                                                       "Icelandic",
                                                       "Indonesian",
                                                       "Italian",
                                                       "Japanese",
                                                       "Korean",
                                                       "Latvian",
                                                       "Lithuanian",
                                                       "Norwegian",
                                                       "Polish",
                                                       "Portuguese",
                                                       "Romanian",
                                                       "Serbo-Croatian",
                                                       "Spanish",
                                                       "Swedish",
                                                       "Thai",
                                                       "Turkish",
                                                       "Vietnamese"};

// Works on a copy, since a string_view cannot be changed. The cast to unsigned char is needed
// because std::tolower is undefined for negative char values.
std::string LowerCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Chinese locales name the script by their territory or modifier.
std::string ChineseVariant(std::string_view rest) {
  // The argument is the locale's tail with its separator: "zh_TW.UTF-8" arrives as "_TW.UTF-8" and
  // matches "_tw" once lowered.
  std::string lower = LowerCase(rest);
  for (std::string_view t : {"_tw", "_hk", "_mo", "hant"})
    if (lower.find(t) != std::string::npos) return "Chinese Traditional";
  // Reached only when no Traditional mark was found, so "-Hant_CN" counts as Traditional despite
  // its territory.
  for (std::string_view s : {"_cn", "_sg", "hans"})
    if (lower.find(s) != std::string::npos) return "Chinese Simplified";
  // A tail that names neither script, such as ".UTF-8", keeps the general name. The three Chinese
  // names all lead to English, so the variant does not alter the game's number.
  return "Chinese";
}

// Exact, case-sensitive comparison: names must be spelled as NameOf returns them.
template <std::size_t N>
bool NameIn(const std::array<std::string_view, N>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}
}  // namespace

std::string SystemLanguage::NameOf(std::string_view locale) {
  // The code ends at the first separator: "uk_UA.UTF-8" is cut at 2 and gives "uk". Without a
  // separator the position is npos, and substr takes the whole locale.
  std::size_t end = locale.find_first_of("_.@-");
  std::string code = LowerCase(locale.substr(0, end));
  // Tested after the cut, so "C.UTF-8" is recognised as well as plain "C".
  if (code.empty() || code == "c" || code == "posix") return unknown;
  // Whole codes are compared, not prefixes: "fil_PH" does not pass for Finnish "fi" and ends as
  // other. The tail is examined only for "zh", and only if there is one, because substr would
  // throw at npos.
  for (const auto& [c, name] : kLanguages)
    if (c == code)
      return code == "zh" && end != std::string_view::npos ? ChineseVariant(locale.substr(end)) : std::string(name);
  return other;
}

std::string SystemLanguage::LocaleFromEnvironment() {
  // The order is the precedence: LC_ALL overrides the others. A variable set to an empty string is
  // skipped like an unset one.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* value = std::getenv(variable); value && *value) return value;
  // The empty locale becomes unknown in NameOf and therefore Russian.
  return {};
}

int SystemLanguage::LanguageNumber(std::string_view name) {
  if (NameIn(kRussian, name)) return 0;
  if (NameIn(kEnglish, name)) return 1;
  // Reached by other, and by any name spelled differently from the lists.
  return -1;
}

// Traced through: "fr_FR.UTF-8" gives "French" and 1; no variable set gives "Unknown" and 0;
// "hi_IN" gives "Other" and -1.
int SystemLanguage::FromEnvironment() { return LanguageNumber(NameOf(LocaleFromEnvironment())); }
