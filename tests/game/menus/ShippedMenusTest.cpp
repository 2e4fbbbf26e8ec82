#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "engine/core/BuildList.h"
#include "engine/core/GameObject.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "game/localisation/LanguageSelector.h"
#include "game/localisation/Localisation.h"
#include "game/localisation/UITextLanguageOperator.h"
#include "game/menus/BaseHudMenu.h"
#include "game/progress/PlayerPrefsHook.h"
#include "support/ShippedGame.h"

namespace {

using nlohmann::json;

// The shipped menus, HUD and overlay screens, driven as the player's buttons drive them.
class ShippedMenusTest : public ::testing::Test {
 protected:
  // The game's engine has started a new run; the store stays in memory.
  void SetUp() override { KeyValueStore::Current().Close(); }
  void TearDown() override { KeyValueStore::Current().Close(); }

  /// One runner command; fails the test when the runner refuses it.
  json Do(const json& cmd) {
    json answer = runner.Execute(cmd.dump());
    EXPECT_TRUE(answer.value("ok", false)) << cmd.dump() << " -> " << answer.dump();
    return answer;
  }
  json Get(const std::string& path) { return Do({{"cmd", "get"}, {"path", path}})["value"]; }
  void Frames(int n) { Do({{"cmd", "frames"}, {"n", n}}); }
  void Press(const std::string& button) {
    Do({{"cmd", "call"}, {"path", button + ":Button"}, {"method", "Press"}});
    Frames(2);
  }
  void StartScene() {
    Do({{"cmd", "load"}, {"index", 0}});
    Frames(3);
  }
  std::string Screen() { return Get("#menu:GameMenu.CurrentMenuState"); }
  bool Shown(const std::string& object) { return Get(object + ".activeInHierarchy"); }

  /// The screen containers, the menu's own and the kept ones (by their slots: a later scene's
  /// copies of them are hidden duplicates), that are shown.
  std::vector<std::string> ShownContainers() {
    const std::pair<const char*, const char*> containers[] = {
        {"menu", "#menuContainer"},
        {"levelSelect", "#levelSelectContainer"},
        {"score", "#scoreContainer"},
        {"options", "#optionsContainer"},
        {"credits", "#creditsContainer"},
        {"gameOver", "#gameOverContainer"},
        {"levelComplete", "#levelCompleteContainer"},
        {"hud", "GameMenu::HudContainerScriptStatic.gameObject"},
        {"pause", "GameMenu::GamePausedContainerObjStatic.gameObject"},
        {"continue", "GameMenu::ContinueContainerObj"},
        {"bigTooltip", "GameMenu::BigTooltipContainerObjStatic.gameObject"},
        {"farewell", "GameMenu::MusicNotyfyContainerObj"},
    };
    std::vector<std::string> shown;
    for (const auto& [name, path] : containers)
      if (Shown(path)) shown.push_back(name);
    return shown;
  }

  ShippedGame game;
  ScenarioRunner runner{game.engine};
};

TEST_F(ShippedMenusTest, TheStartSceneOpensOnTheMainMenuOverAFrozenScene) {
  StartScene();
  EXPECT_EQ(Screen(), "MenuScreen");
  EXPECT_EQ(ShownContainers(), std::vector<std::string>{"menu"});
  EXPECT_EQ(Get("Time::timeScale"), 0.0);
  for (const char* slot : {"GameMenu::HudContainerScriptStatic", "GameMenu::GamePausedContainerObjStatic",
                           "GameMenu::BigTooltipContainerObjStatic", "GameMenu::ContinueContainerObj",
                           "GameMenu::MusicNotyfyContainerObj"})
    EXPECT_FALSE(Get(slot).is_null()) << slot << ": every kept container is registered";
}

struct ShippedScreenCase {
  const char* method;
  json args;
  const char* screen;
  const char* container;  // the one container shown on it
};

TEST_F(ShippedMenusTest, EveryScreenShowsItsOwnContainerAndNoOther) {
  StartScene();
  const ShippedScreenCase cases[] = {
      {"LevelSelectContainer", json::array(), "LevelSelectScreen", "levelSelect"},
      {"LevelSelectScoreContainer", json::array(), "LevelSelectScreen", "levelSelect"},
      {"OptionsContainer", json::array(), "OptionsScreen", "options"},
      {"CreditsContainer", json::array(), "CreditsScreen", "credits"},
      {"GameOverContainer", json::array({false}), "GameOverScreen", "gameOver"},
      {"LevelCompleteContainer", json::array(), "LevelCompleteScreen", "levelComplete"},
      {"PauseContainer", json::array(), "GamePausedScreen", "pause"},
      {"BigToolTipContainer", json::array(), "BigTooltipScreen", "bigTooltip"},
      {"ContinueAdsContainer", json::array({true}), "ContinueAdsScreen", "continue"},
      {"HudContainer", json::array(), "hudScreen", "hud"},
      {"MenuContainer", json::array(), "MenuScreen", "menu"},
  };
  for (const ShippedScreenCase& c : cases) {
    SCOPED_TRACE(c.method);
    Do({{"cmd", "call"}, {"path", "#menu:GameMenu"}, {"method", c.method}, {"args", c.args}});
    Frames(1);
    EXPECT_EQ(Screen(), c.screen);
    EXPECT_EQ(ShownContainers(), std::vector<std::string>{c.container});
  }
}

struct ButtonCase {
  const char* button;
  const char* screen;
};

TEST_F(ShippedMenusTest, TheScreensButtonsLeadWhereTheirLabelsSay) {
  StartScene();
  const ButtonCase cases[] = {
      {"#play", "LevelSelectScreen"}, {"#levelBack", "MenuScreen"},   {"#scores", "LevelSelectScreen"},
      {"#levelBack", "MenuScreen"},   {"#options", "OptionsScreen"},  {"#optionsBack", "MenuScreen"},
      {"#credits", "CreditsScreen"},  {"#creditsBack", "MenuScreen"},
  };
  for (const ButtonCase& c : cases) {
    SCOPED_TRACE(c.button);
    Press(c.button);
    EXPECT_EQ(Screen(), c.screen);
  }
  Do({{"cmd", "call"}, {"path", "#menu:GameMenu"}, {"method", "GameOverContainer"}, {"args", {false}}});
  Press("#gameOverMenu");
  EXPECT_EQ(Screen(), "MenuScreen");
  Press("#exit");
  EXPECT_TRUE(Shown("GameMenu::MusicNotyfyContainerObj")) << "the farewell, which then closes the game";
}

TEST_F(ShippedMenusTest, TheLevelListHasEveryLevelSceneAndOnlyTheFirstIsOpen) {
  BuildList build;
  std::string error;
  ASSERT_TRUE(build.Load(HOLESHOT_CONTENT_DIR, error)) << error;
  const int levels = build.count() - 1;  // every scene after the start scene is a level
  json expected = json::array();
  for (int i = 1; i <= levels; ++i) expected.push_back(i);
  StartScene();
  EXPECT_EQ(Get("#menu:GameMenu.LevelsDictionary"), expected);
  ASSERT_EQ(Do({{"cmd", "find"}, {"type", "MenuButton"}})["paths"].size(), 0u) << "hidden until shown";
  Press("#play");
  ASSERT_EQ(Do({{"cmd", "find"}, {"type", "MenuButton"}})["paths"].size(), static_cast<std::size_t>(levels));
  std::vector<bool> open;
  for (int i = 0; i < levels; ++i)
    open.push_back(Get("@MenuButton[" + std::to_string(i) + "].yourButton.interactable"));
  std::vector<bool> onlyFirst(static_cast<std::size_t>(levels), false);
  onlyFirst[0] = true;
  EXPECT_EQ(open, onlyFirst);
}

// English chosen in the menu reaches the texts the code writes at the next scene load: the next
// level's intro and its HUD read in English; and the HUD's pop-ups come in English too.
TEST_F(ShippedMenusTest, EnglishChosenInTheMenuReachesTheNextLevelsIntroAndHud) {
  StartScene();
  Frames(2);
  Press("#flag");
  Press("#flagEn");
  Press("#play");
  Do({{"cmd", "call"}, {"path", "#menu:GameMenu"}, {"method", "LoadLevelStr"}, {"args", {"1"}}});
  Frames(2);
  Do({{"cmd", "seconds"}, {"t", 1.0}});
  const std::string mission = "GameMenu::HudContainerScriptStatic.missionIntroductionText";
  EXPECT_EQ(Get(mission + ".text").get<std::string>().rfind("Level: 1\n", 0), 0u) << Get(mission + ".text");
  Do({{"cmd", "seconds"}, {"t", 6.0}});
  EXPECT_EQ(Get("GameMenu::HudContainerScriptStatic.PointsText.text"), "0\npoints");
  Do({{"cmd", "call"}, {"path", "@PlayerStats"}, {"method", "addScore"}, {"args", {60}}});
  Frames(3);
  GameMenu* menu = GameMenu::instance();
  ASSERT_NE(menu, nullptr);
  GameObject* popup = menu->hudElements.LevelCompletedText.get();
  ASSERT_TRUE(popup && popup->activeInHierarchy()) << "the target-reached pop-up shows";
  Text* text = popup->GetComponentInChildren<Text>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, "Target reached!");
}

// A level opened directly at launch (holeshot --level 1) speaks the stored language from its intro on.
TEST_F(ShippedMenusTest, ALevelOpenedDirectlyFollowsTheStoredLanguage) {
  PlayerPrefsHook::SetInt("Language", 1);
  Do({{"cmd", "load"}, {"index", 1}});
  Do({{"cmd", "seconds"}, {"t", 1.0}});
  const std::string mission = "GameMenu::HudContainerScriptStatic.missionIntroductionText";
  EXPECT_EQ(Get(mission + ".text").get<std::string>().rfind("Level: 1\n", 0), 0u) << Get(mission + ".text");
  Do({{"cmd", "seconds"}, {"t", 6.0}});
  EXPECT_EQ(Get("GameMenu::HudContainerScriptStatic.PointsText.text"), "0\npoints");
}

// The main menu's turbo hint is offered once the ninth level is open, and only then is its
// showing counted.
TEST_F(ShippedMenusTest, TheTurboHintShowsOnceTheNinthLevelIsOpen) {
  // Progress is kept with its checksum: it needs a store to be read back by the menu.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("holeshot-turbo-hint-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  ASSERT_TRUE(KeyValueStore::Current().Open(dir));
  for (int reached : {7, 8}) {
    SCOPED_TRACE(reached);
    PlayerPrefsHook::SetInt("levelReached", reached);
    PlayerPrefsHook::SetInt("TurnToolTipCount", 0);
    GameMenu::OneStartShowMenu = true;  // a new launch
    StartScene();
    EXPECT_EQ(Shown("#turnTip"), reached > 7);
    EXPECT_EQ(PlayerPrefsHook::GetInt("TurnToolTipCount", 0), reached > 7 ? 1 : 0);
  }
  KeyValueStore::Current().Close();
  std::filesystem::remove_all(dir);
}

TEST_F(ShippedMenusTest, TheSwitchesShowTheirOffPictureAndBackOn) {
  StartScene();
  Press("#butSound");
  EXPECT_EQ(Get("#butSound:Image.sprite"), "ui_sound_off");
  Press("#butSound");
  EXPECT_EQ(Get("#butSound:Image.sprite"), "ui_sound_on");
  Press("#butMusic");
  EXPECT_EQ(Get("#butMusic:Image.sprite"), "ui_music_off");
}

TEST_F(ShippedMenusTest, TheFlagsSwitchTheScreensBetweenRussianAndEnglish) {
  StartScene();
  Frames(1);  // the chooser has applied the language it starts with
  const struct {
    const char* flag;
    const char* sprite;
    const char* play;
    const char* pauseContinue;
  } cases[] = {{"#flagEn", "flag_en", "Play", "Continue"}, {"#flagRu", "flag_ru", "Играть", "Продолжить"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flag);
    Press("#flag");
    EXPECT_TRUE(Shown("#flags"));
    Press(c.flag);
    EXPECT_FALSE(Shown("#flags"));
    EXPECT_EQ(Get("#flag:Image.sprite"), c.sprite);
    EXPECT_EQ(Get("#play/Label:Text.text"), c.play);
    Do({{"cmd", "call"}, {"path", "#menu:GameMenu"}, {"method", "PauseContainer"}});
    Frames(2);
    EXPECT_EQ(Get("#pContinue/Label:Text.text"), c.pauseContinue) << "the kept pause screen, once shown";
    Press("#pMenu");
  }
}

// A player who chose English in an earlier run gets the menu in English at once; every text
// still goes back to its Russian when the Russian flag is chosen.
TEST_F(ShippedMenusTest, AStoredEnglishChoiceShowsAtStartAndCanBeUndone) {
  PlayerPrefsHook::SetInt("Language", 1);
  StartScene();
  Frames(2);
  EXPECT_EQ(Get("#flag:Image.sprite"), "flag_en");
  EXPECT_EQ(Get("#play/Label:Text.text"), "Play");
  EXPECT_EQ(Get("#options/Label:Text.text"), "Options");
  Press("#flag");
  Press("#flagRu");
  EXPECT_EQ(Get("#play/Label:Text.text"), "Играть");
  EXPECT_EQ(Get("#options/Label:Text.text"), "Настройки");
}

// The kept HUD plays the intro text's closing animation in the first level; the next level's
// intro must still show its mission at full size.
TEST_F(ShippedMenusTest, EachLevelIntroShowsItsMissionAtFullSize) {
  StartScene();
  Press("#play");
  Do({{"cmd", "call"}, {"path", "#menu:GameMenu"}, {"method", "LoadLevelStr"}, {"args", {"1"}}});
  for (int level = 1; level <= 2; ++level) {
    SCOPED_TRACE(level);
    Frames(2);
    Do({{"cmd", "seconds"}, {"t", 1.0}});
    const std::string mission = "GameMenu::HudContainerScriptStatic.missionIntroductionText";
    ASSERT_TRUE(Shown(mission + ".gameObject"));
    EXPECT_EQ(Get(mission + ".gameObject.localScale"), json::array({1.0, 1.0, 1.0}));
    EXPECT_NE(Get(mission + ".text"), "");
    Do({{"cmd", "seconds"}, {"t", 6.0}});
    EXPECT_FALSE(Shown(mission + ".gameObject"));
    EXPECT_EQ(Screen(), "hudScreen");
    EXPECT_EQ(ShownContainers(), std::vector<std::string>{"hud"});
    Do({{"cmd", "call"}, {"path", "#menu:GameMenu"}, {"method", "restart"}});
  }
}

}  // namespace
