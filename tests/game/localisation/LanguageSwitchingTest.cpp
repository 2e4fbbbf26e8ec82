/*
 * Checks how the game's language is settled at start, from a stored choice or else the desktop
 * locale, and how a later choice reaches the flag, the scene texts, the help texts and the
 * code-written texts. Each test works on its own data folder with the locale variables cleared.
 * LC_ALL has to be set before the chooser is made, because the chooser decides while it is being
 * created. What it decides shows up in texts and flags only after frames have run.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/localisation/LanguageSelector.h"
#include "game/localisation/Localisation.h"
#include "game/localisation/UIElemMap.h"
#include "game/localisation/UITextLanguageOperator.h"
#include "game/progress/PlayerPrefsHook.h"
#include "game/progress/PrefsKeys.h"
#include "game/tooltips/tooltipEvent.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;

/// A menu with a language chooser over a fresh data folder and a desktop locale of the test's choosing.
class LanguageSwitchingTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // Process id and test name keep the folders of parallel runs apart. The name of a
    // parameterised test contains a slash, so dir is then a folder inside another.
    dir = fs::temp_directory_path() / ("holeshot-language-" + std::to_string(getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    for (const char* v : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
      // The old value is copied into a string before unsetenv, which may invalidate the pointer
      // getenv returned.
      if (const char* old = getenv(v)) savedEnv.emplace_back(v, old);
      unsetenv(v);
    }
    ResetRun();
    // A number no language has, so a test can tell "never told" apart from Russian, which is 0.
    tooltipEvent::selectLanguageTextToShow = kUntold;
  }
  void TearDown() override {
    tooltipEvent::selectLanguageTextToShow = 0;
    // The store is closed before its folder is deleted below.
    KeyValueStore::Current().Close();
    EngineFixture::TearDown();
    for (auto& [name, value] : savedEnv) setenv(name.c_str(), value.c_str(), 1);
    unsetenv("LC_ALL");
    fs::remove_all(dir);
  }

  /// A new start of the application over the same data folder.
  void ResetRun() {
    ASSERT_TRUE(KeyValueStore::Current().Open(dir));
    RunStatics::ResetAll();
    PlayerPrefsHook::LoadIndexDict();
  }

  // FlagImages is indexed by language number: 0 is Russian, 1 is English. These fields are filled
  // in after AddComponent, when the language number is already settled; the flag follows in the
  // next frame, so it finds them set.
  LanguageSelector* MakeChooser() {
    GameObject* chooser = GameObject::Create("LanguageChooser");
    GameObject* flags = GameObject::Create("Flags", &chooser->transform());
    GameObject* flag = GameObject::Create("Flag", &chooser->transform());
    Image* image = flag->AddComponent<Image>();
    auto* selector = chooser->AddComponent<LanguageSelector>();
    selector->FlagsContainer = flags;
    selector->FlagImage = image;
    selector->FlagImages = {"flag_ru", "flag_en"};
    return selector;
  }

  /// A scene text authored in Russian, with an English switch under it when english is given.
  Text* MakeText(const std::string& russian, const char* english) {
    // The English text lives on a child that has its own Text and the switch. The switch acts on
    // the Text of its parent, so the returned label is the one whose words change.
    GameObject* label = GameObject::Create("Label");
    Text* text = label->AddComponent<Text>();
    text->text = russian;
    if (english) {
      GameObject* child = GameObject::Create("English", &label->transform());
      child->AddComponent<Text>()->text = english;
      child->AddComponent<UITextLanguageOperator>()->Language = LanguageSelector::Language::English;
    }
    return text;
  }

  std::string FlagShown(LanguageSelector* s) { return s->FlagImage->sprite; }

  fs::path dir;
  // Holds only variables that were set before the test.
  std::vector<std::pair<std::string, std::string>> savedEnv;
  /// The help texts' language before the chooser told them one.
  static constexpr int kUntold = -99;
};

// An empty stored means a first run. Language -1 stands for a desktop language the game has no
// answer for, and then no flag is shown.
struct StartCase {
  const char* name;
  std::optional<int> stored;  // a choice from an earlier run
  const char* locale;
  int language;
  const char* flag;
};

class LanguageAtStartTest : public LanguageSwitchingTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(LanguageAtStartTest, StoredChoiceElseDesktopLanguage) {
  const StartCase& c = GetParam();
  if (c.stored) {
    // The choice is saved in one run and read in the next, as after a real restart.
    PlayerPrefsHook::SetInt(PrefsKeys::Language, *c.stored);
    PlayerPrefsHook::Save();
    ResetRun();
  }
  setenv("LC_ALL", c.locale, 1);
  LanguageSelector* selector = MakeChooser();
  EXPECT_EQ(LanguageSelector::selectedLanguageNum, c.language);
  // Read before any frame: the number is already settled, but without an earlier choice the key is
  // not yet in the store.
  EXPECT_EQ(KeyValueStore::Current().HasKey(PrefsKeys::Language), c.stored.has_value()) << "applied a frame later";
  Frames(1);
  EXPECT_EQ(FlagShown(selector), c.flag);

  ResetRun();  // the decision was saved at once
  // With the default of -1 the unlisted language passes whether nothing was stored or -1 was.
  EXPECT_EQ(PlayerPrefsHook::GetInt(PrefsKeys::Language, -1), c.language);
  // An undecided language leaves the help texts untouched, so they still hold -99.
  EXPECT_EQ(tooltipEvent::selectLanguageTextToShow, c.language == -1 ? kUntold : c.language);
}

// "hi_IN" ends undecided while "C" falls back to Russian: a locale that names no language is
// treated differently from one that names an unlisted language. The case names become part of the
// test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, LanguageAtStartTest,
                         ::testing::Values(StartCase{"UkrainianDesktop", {}, "uk_UA.UTF-8", 0, "flag_ru"},
                                           StartCase{"FrenchDesktop", {}, "fr_FR.UTF-8", 1, "flag_en"},
                                           StartCase{"PlainCDesktop", {}, "C", 0, "flag_ru"},
                                           StartCase{"UnlistedLanguage", {}, "hi_IN", -1, ""},
                                           StartCase{"StoredEnglishWins", 1, "uk_UA.UTF-8", 1, "flag_en"},
                                           StartCase{"StoredRussianWins", 0, "fr_FR.UTF-8", 0, "flag_ru"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The label has a single text that each switch overwrites, so going back works only if the Russian
// words were kept elsewhere. The second change to English shows that the round trip loses neither
// version.
TEST_F(LanguageSwitchingTest, SceneTextsFollowAChoiceAndSwitchBack) {
  setenv("LC_ALL", "ru_RU.UTF-8", 1);
  LanguageSelector* selector = MakeChooser();
  Text* title = MakeText("Новая игра", "New game");
  Text* plain = MakeText("Счёт", nullptr);
  Frames(3);
  EXPECT_EQ(title->text, "Новая игра");
  EXPECT_NE(title->gameObject().GetComponent<UIElemMap>(), nullptr) << "the switch marks its parent";

  selector->changeToEnglish();
  Frames(2);
  EXPECT_EQ(title->text, "New game");
  EXPECT_EQ(plain->text, "Счёт") << "a text without a switch stays Russian";

  selector->changeToRussian();
  Frames(2);
  EXPECT_EQ(title->text, "Новая игра") << "the authored text comes back";
  selector->changeToEnglish();
  Frames(2);
  EXPECT_EQ(title->text, "New game");
}

// No choice is made by hand here: en_GB alone selects English, and the label is created two frames
// later.
TEST_F(LanguageSwitchingTest, TextsCreatedAfterTheChoiceShowIt) {
  setenv("LC_ALL", "en_GB.UTF-8", 1);
  MakeChooser();
  Frames(2);
  Text* late = MakeText("Меню", "Menu");
  Frames(2);
  EXPECT_EQ(late->text, "Menu");
}

TEST_F(LanguageSwitchingTest, ChoosingTheLanguageInForceStillStoresItAndHidesTheFlags) {
  setenv("LC_ALL", "ru_RU.UTF-8", 1);
  LanguageSelector* selector = MakeChooser();
  Frames(2);
  selector->ShowFlagContainer();
  EXPECT_TRUE(selector->FlagsContainer->activeSelf());
  // With the key removed, only changeToRussian can have written the 0 read below. No frame runs in
  // between, so storing and hiding must both happen inside the call.
  KeyValueStore::Current().DeleteKey(PrefsKeys::Language);
  selector->changeToRussian();
  EXPECT_FALSE(selector->FlagsContainer->activeSelf());
  EXPECT_EQ(KeyValueStore::Current().GetInt(PrefsKeys::Language, -1), 0);
}

TEST_F(LanguageSwitchingTest, CodeWrittenTextsChangeOnlyWithTheNextLocalisation) {
  setenv("LC_ALL", "ru_RU.UTF-8", 1);
  LanguageSelector* selector = MakeChooser();
  GameObject::Create("Loc")->AddComponent<Localisation>();
  Frames(2);
  EXPECT_EQ(Localisation::Instance().Points, "очков");
  selector->changeToEnglish();
  Frames(2);
  EXPECT_EQ(Localisation::Instance().Points, "очков") << "the HUD keeps its table until the next scene";
  GameObject::Create("NextSceneLoc")->AddComponent<Localisation>();
  // Adding the component does not load its table yet; the new language appears once a frame has
  // run.
  EXPECT_EQ(Localisation::Instance().Points, "очков");
  Frames(1);
  EXPECT_EQ(Localisation::Instance().Points, "points");
}

TEST_F(LanguageSwitchingTest, TriggeredSwitchesLogEachSwap) {
  setenv("LC_ALL", "ru_RU.UTF-8", 1);
  LanguageSelector* selector = MakeChooser();
  Text* title = MakeText("Старт", "Start");
  title->gameObject().transform().GetChild(0)->gameObject().GetComponent<UITextLanguageOperator>()->Trigger = true;
  Frames(3);
  // Takes out the lines logged so far, so the count below covers only the change to English.
  Log::TakeRecent();
  selector->changeToEnglish();
  Frames(2);
  auto lines = Log::TakeRecent();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Triggered item!"), 1);
}

}  // namespace
