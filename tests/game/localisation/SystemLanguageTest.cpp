/*
 * Checks the steps from the environment to a game language: a locale is picked from the variables,
 * turned into a language name, and the name into 0 (Russian), 1 (English) or -1 (neither).
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "game/localisation/SystemLanguage.h"

namespace {

struct LocaleCase {
  const char* locale;
  const char* name;
  int language;
};

TEST(SystemLanguageTest, LocalesMapToTheGamesLanguages) {
  // The codeset and modifier are ignored ("pt_BR.UTF-8@euro" is Portuguese), and so is letter case
  // ("EN_gb"). The region counts for Chinese, where a bare "zh" keeps a name of its own. "Unknown"
  // maps to 0 but "Other" to -1.
  const LocaleCase cases[] = {
      {"uk_UA.UTF-8", "Ukrainian", 0},
      {"ru_RU.UTF-8", "Russian", 0},
      {"be_BY", "Belarusian", 0},
      {"bg_BG.UTF-8", "Bulgarian", 0},
      {"et_EE.ISO-8859-15", "Estonian", 0},
      {"sk_SK", "Slovak", 0},
      {"sl_SI.UTF-8", "Slovenian", 0},
      {"C", "Unknown", 0},
      {"C.UTF-8", "Unknown", 0},
      {"POSIX", "Unknown", 0},
      {"", "Unknown", 0},
      {"fr_FR.UTF-8", "French", 1},
      {"en_US.UTF-8", "English", 1},
      {"EN_gb", "English", 1},
      {"de", "German", 1},
      {"pt_BR.UTF-8@euro", "Portuguese", 1},
      {"nb_NO.UTF-8", "Norwegian", 1},
      {"sr_RS@latin", "Serbo-Croatian", 1},
      {"he_IL", "Hebrew", 1},
      {"zh_CN.UTF-8", "Chinese Simplified", 1},
      {"zh_TW.UTF-8", "Chinese Traditional", 1},
      {"zh", "Chinese", 1},
      {"hi_IN", "Other", -1},
      {"ka_GE.UTF-8", "Other", -1},
  };
  for (const LocaleCase& c : cases) {
    EXPECT_EQ(SystemLanguage::NameOf(c.locale), c.name) << c.locale;
    EXPECT_EQ(SystemLanguage::LanguageNumber(SystemLanguage::NameOf(c.locale)), c.language) << c.locale;
  }
}

/// Sets environment variables for one test and puts the old values back.
class ScopedEnv final {
 public:
  // A null value removes the variable while "" sets it to empty; the cases below need both. The
  // name is kept as a pointer, so it must outlive the object, as a literal does.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(SystemLanguageTest, MessagesLocaleFollowsTheUsualPrecedence) {
  struct Case {
    const char* all;
    const char* messages;
    const char* lang;
    const char* expected;
  };
  // The second row shows that an empty LC_ALL is passed over just like an unset one.
  const Case cases[] = {
      {"uk_UA.UTF-8", "fr_FR.UTF-8", "de_DE.UTF-8", "uk_UA.UTF-8"},
      {"", "fr_FR.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8"},
      {nullptr, nullptr, "de_DE.UTF-8", "de_DE.UTF-8"},
      {nullptr, nullptr, nullptr, ""},
  };
  for (const Case& c : cases) {
    // Destroyed at the end of each round, so every case starts from the original environment.
    ScopedEnv all("LC_ALL", c.all), messages("LC_MESSAGES", c.messages), lang("LANG", c.lang);
    EXPECT_EQ(SystemLanguage::LocaleFromEnvironment(), c.expected);
  }
}

}  // namespace
