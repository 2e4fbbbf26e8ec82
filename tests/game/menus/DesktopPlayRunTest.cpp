/*
 * Plays whole sessions of the game from scripts of JSON commands: keys, pointer moves, method
 * calls, field changes, waits and questions. A test builds its script completely, runs it in one
 * go and only then checks the answers, so a step can't depend on an answer from the same run.
 * Where it must, as with a button's place on screen or the number of levels, a first run fetches
 * the value and a second uses it. Runs of one test share a data folder, so progress and settings
 * saved by one are there for the next.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/ScenarioRun.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// The level number is appended, then a child or component: adding "2" and ":Button.interactable"
// asks whether level 2 can be chosen.
const std::string kDesktopLevelButtons =
    "/Menu/LevelSelectContainer/Content/Panel/Scroll/LevelSelectContent/LevelButton";
const std::string kDesktopMenu = "#menu:GameMenu";
/// Where level 1's ball sits on the catapult, in world units.
const json kBallOnHook = json::array({0.0, -2.4});
/// The kept containers: a scene loaded later has copies of its own, hidden, under the same ids.
const std::string kKeptPause = "GameMenu::GamePausedContainerObjStatic";
const std::string kKeptHud = "GameMenu::HudContainerScriptStatic";

/// The real game over the shipped content, driven as a desktop player drives it: keys, the right
/// mouse button, the screens around a level. One data folder per test, fresh.
class DesktopPlayRunTest : public ::testing::Test, protected ScenarioCommands {
 protected:
  void SetUp() override {
    // The process id and the test name keep tests that run side by side out of each other's saved
    // data. The folder is also cleared before use, in case an earlier process with the same id
    // left one behind.
    dir = fs::path(::testing::TempDir()) / ("holeshot-desktop-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  std::vector<json> Run(const std::vector<json>& commands, const std::string& locale = "en_GB.UTF-8") {
    return ScenarioCommands::Run(dir, commands, locale);
  }
  static json Key(const std::string& key, bool down) { return {{"cmd", "key"}, {"key", key}, {"down", down}}; }
  // Takes screen coordinates, while WorldPointer takes world units. Button 0 is the left one and 1
  // the right.
  static json Pointer(const std::string& action, json screen, int button = 0) {
    return {{"cmd", "pointer"}, {"action", action}, {"screen", std::move(screen)}, {"button", button}};
  }
  static json WorldPointer(const std::string& action, json world, int button = 0) {
    return {{"cmd", "pointer"}, {"action", action}, {"world", std::move(world)}, {"button", button}};
  }
  /// A key pressed and let go, with a frame for each.
  static std::vector<json> Tap(const std::string& key) {
    return {Key(key, true), Frames(1), Key(key, false), Frames(1)};
  }
  static json State() { return Get(kDesktopMenu + ".CurrentMenuState"); }
  /// Level 1 from its scene, past the intro: the ball waits on the catapult.
  static std::vector<json> PlayLevel1() { return {Load(1), Seconds(7.f)}; }
  /// Wins the loaded level with a score and a name, and goes on.
  static std::vector<json> Win(int score) {
    // The order matters: the score has to be in place when WinLevel runs, and the name has to be
    // typed before ContinueLevelButton leaves the screen. The frame in between lets the
    // level-complete screen come up.
    return {Set("#manager:PlayerStats.currScore", score),
            Call("#manager:GameManager", "WinLevel"),
            Frames(1),
            Call("/Menu/LevelCompleteContainer/Content/Panel/NameInput:InputField", "SetText", {"Ann"}),
            Call(kDesktopMenu, "ContinueLevelButton"),
            Frames(2)};
  }

  static void Append(std::vector<json>& to, const std::vector<json>& more) {
    to.insert(to.end(), more.begin(), more.end());
  }

  /// A script whose questions are answered by name rather than by their place in it.
  struct Script {
    std::vector<json> commands;
    // Maps a question's name to the index of its command. This relies on the run giving one result
    // per command, in the same order.
    std::map<std::string, std::size_t> asked;
    void Do(const json& c) { commands.push_back(c); }
    void Do(const std::vector<json>& cs) { Append(commands, cs); }
    // Needed for braced lists: without this overload, a list of commands could become either one
    // json value or a vector, and the call would be ambiguous.
    void Do(std::initializer_list<json> cs) { commands.insert(commands.end(), cs.begin(), cs.end()); }
    void Ask(const std::string& name, const json& c) {
      // The size before the push is the index the question is about to get: after three commands
      // it is 3. Asking twice under one name keeps the later place.
      asked[name] = commands.size();
      commands.push_back(c);
    }
  };
  struct Answers {
    std::vector<json> all;
    std::map<std::string, std::size_t> asked;
    // Both lookups use at, so a misspelt name throws instead of quietly giving an empty answer.
    const json& operator[](const std::string& name) const { return all.at(asked.at(name))["value"]; }
  };
  // Copies the name table next to the results, so the answers stay usable without the script.
  Answers Run(const Script& s, const std::string& locale = "en_GB.UTF-8") { return {Run(s.commands, locale), s.asked}; }

  fs::path dir;
};

TEST_F(DesktopPlayRunTest, EscapePausesResumesAndDropsAHeldShot) {
  Script s;
  s.Do(PlayLevel1());
  s.Do(Tap("escape"));
  s.Ask("paused", State());
  s.Ask("timeScale", Get("Time::timeScale"));
  s.Ask("help", Get("#pKeyHelp:Text.text"));
  s.Do(Tap("escape"));
  s.Ask("resumed", State());
  // The keys take the ball; Escape puts it back.
  s.Do({Key("down", true), Frames(20), Key("down", false)});
  s.Ask("keyAimed", Get("@Ball.keyAimed"));
  s.Ask("keyHeld", Get("@Ball.isPressed"));
  s.Do(Tap("escape"));
  s.Ask("keyDropped", Get("@Ball.isPressed"));
  s.Ask("notPaused", State());
  // The mouse takes the ball; the right button drops it, and the left button's release launches nothing.
  json pulled = json::array({-1.0, -3.4});
  // Pulls the ball from (0, -2.4) to (-1, -3.4), one unit left and one down. The frames between
  // press and move let the game see them as separate events.
  s.Do({WorldPointer("down", kBallOnHook), Frames(3), WorldPointer("move", pulled), Frames(3)});
  s.Ask("mouseHeld", Get("@Ball.isPressed"));
  // The right button goes down and up while the left is still held, and the left is released last.
  // The 30 frames, half a second, give a wrongly launched ball time to show up as pushed.
  s.Do({WorldPointer("down", pulled, 1), Frames(1), WorldPointer("up", pulled, 1), WorldPointer("up", pulled),
        Frames(30)});
  s.Ask("pushed", Get("@Ball.isPushed"));
  s.Ask("mouseDropped", Get("@Ball.isPressed"));
  auto a = Run(s);
  EXPECT_EQ(a["paused"], "GamePausedScreen");
  EXPECT_EQ(a["timeScale"], 0.0);
  // Searching the dumped text makes a missing value fail the check, where converting it to a
  // string would throw.
  EXPECT_NE(a["help"].dump().find("F11"), std::string::npos) << "the key help is on the pause screen";
  EXPECT_EQ(a["resumed"], "hudScreen");
  EXPECT_EQ(a["keyAimed"], true);
  EXPECT_EQ(a["keyHeld"], true);
  EXPECT_EQ(a["keyDropped"], false) << "Escape dropped the shot";
  EXPECT_EQ(a["notPaused"], "hudScreen") << "and did not pause";
  EXPECT_EQ(a["mouseHeld"], true);
  EXPECT_EQ(a["pushed"], false) << "the right button dropped the shot: nothing flew";
  EXPECT_EQ(a["mouseDropped"], false);
}

TEST_F(DesktopPlayRunTest, RRestartsAtOnceWithoutPointsAndAsksFirstWithThem) {
  Script s;
  s.Do(PlayLevel1());
  // Any points would do to bring up the question; 25 is also the value that must survive choosing
  // No.
  s.Do(Set("#manager:PlayerStats.currScore", 25));
  s.Do(Tap("r"));
  s.Ask("asked", State());
  s.Ask("question", Get(kKeptPause + ".RestartConfirm.activeInHierarchy"));
  s.Do(Tap("escape"));
  s.Ask("questionClosed", Get(kKeptPause + ".RestartConfirm.activeInHierarchy"));
  s.Ask("stillPaused", State());
  // The play is still paused here, so this also covers asking for a restart from the pause screen.
  s.Do(Tap("r"));
  s.Do(Call("#pRestartNo:Button", "Press"));
  s.Ask("playOn", Get(kKeptPause + ".RestartConfirm.activeInHierarchy"));
  s.Ask("keptScore", Get("#manager:PlayerStats.currScore"));
  s.Do(Tap("r"));
  s.Do({Call("#pRestartYes:Button", "Press"), Frames(2)});
  // current_level counts from 0, so level 1 reads as 0.
  s.Ask("restarted", Get(kDesktopMenu + ".current_level"));
  s.Ask("pauseLeft", Get(kKeptPause + ".gameObject.activeInHierarchy"));
  s.Ask("newScore", Get("#manager:PlayerStats.currScore"));
  // The reloaded level has to get past its intro again before R is tried with a score of 0.
  s.Do(Seconds(7.f));
  s.Do(Tap("r"));
  s.Do(Frames(2));
  s.Ask("restartedAtOnce", State());
  s.Ask("noQuestion", Get(kKeptPause + ".RestartConfirm.activeInHierarchy"));
  auto a = Run(s);
  EXPECT_EQ(a["asked"], "GamePausedScreen") << "with points at stake the play stops for the question";
  EXPECT_EQ(a["question"], true);
  EXPECT_EQ(a["questionClosed"], false) << "Escape closes the question only";
  EXPECT_EQ(a["stillPaused"], "GamePausedScreen");
  EXPECT_EQ(a["playOn"], false);
  EXPECT_EQ(a["keptScore"], 25) << "playing on keeps the points";
  EXPECT_EQ(a["restarted"], 0) << "level 1 loaded again";
  EXPECT_EQ(a["pauseLeft"], false);
  EXPECT_EQ(a["newScore"], 0);
  // The state read two frames after the reload is MenuScreen; GamePausedScreen would mean that the
  // question had stopped the play.
  EXPECT_EQ(a["restartedAtOnce"], "MenuScreen") << "nothing to lose: no question";
  EXPECT_EQ(a["noQuestion"], false);
}

TEST_F(DesktopPlayRunTest, AFineAimWithTheArrowKeysOrAGamepadScores) {
  // Level 1's recorded solution pulls the ball 145 degrees round from the right, as far as it
  // goes: 55 degrees to the right of straight down.
  struct Controls {
    const char* name;
    const char* turnRight;
    const char* pullHarder;
    const char* release;
  };
  for (const Controls& keys :
       {Controls{"keyboard", "right", "up", "space"}, Controls{"gamepad", "pad dpright", "pad dpup", "pad a"}}) {
    SCOPED_TRACE(keys.name);
    // Both rounds use the same folder, so it is emptied to let the gamepad start from the same
    // state as the keyboard.
    fs::remove_all(dir);
    Script s;
    s.Do(PlayLevel1());
    // At 60 frames a second, 110 frames are 1.83 seconds, which turn the aim by 55 degrees: from
    // straight down at -90 to -145. One frame is worth half a degree, so the tolerance of 0.6
    // below forgives a single frame more or less.
    s.Do({Key(keys.turnRight, true), Frames(110), Key(keys.turnRight, false)});              // 30 degrees a second
    // The key is held long enough to reach the full pull, which reads 2.0 and goes no further;
    // that is why its check can be so tight. The last five frames let the predicted path catch up
    // before it is read.
    s.Do({Key(keys.pullHarder, true), Frames(70), Key(keys.pullHarder, false), Frames(5)});  // half to all
    s.Ask("angle", Get("@Ball.keyAimAngle"));
    s.Ask("pull", Get("@Ball.keyAimPull"));
    s.Ask("path", Get("@Ball.LineObjectInScene[0].gameObject.active"));
    s.Do(Tap(keys.release));
    s.Do(Seconds(6.f));
    s.Ask("score", Get("#manager:PlayerStats.currScore"));
    auto a = Run(s);
    EXPECT_NEAR(a["angle"].get<double>(), -145.0, 0.6);
    EXPECT_NEAR(a["pull"].get<double>(), 2.0, 1e-4);
    EXPECT_EQ(a["path"], true) << "the predicted path follows the keys";
    EXPECT_GT(a["score"].get<int>(), 0) << "the shot went in";
  }
}

TEST_F(DesktopPlayRunTest, EnterConfirmsTheNameAndTwoWinsShowOnTheLevelButtons) {
  Script s;
  s.Do(PlayLevel1());
  // The same steps as Win, except that the Enter key takes the place of the call to
  // ContinueLevelButton.
  s.Do({Set("#manager:PlayerStats.currScore", 70), Call("#manager:GameManager", "WinLevel"), Frames(1),
        Call("/Menu/LevelCompleteContainer/Content/Panel/NameInput:InputField", "SetText", {"Ann"})});
  s.Do(Tap("return"));
  s.Do(Frames(2));
  s.Ask("next", Get(kDesktopMenu + ".current_level"));
  s.Do(Seconds(7.f));
  // The game has gone on to level 2 by itself, so this win is recorded there, with a score that
  // can't be mistaken for level 1's.
  s.Do(Win(90));
  // Scene 0 is the start scene with the main menu; levels begin at scene 1.
  s.Do({Load(0), Frames(5), Call(kDesktopMenu, "LevelSelectContainer"), Frames(1)});
  for (int level = 1; level <= 4; ++level) {
    std::string b = kDesktopLevelButtons + std::to_string(level);
    // Names are numbered like the buttons, so level 3's answers are open3, done3 and best3.
    s.Ask("open" + std::to_string(level), Get(b + ":Button.interactable"));
    s.Ask("done" + std::to_string(level), Get(b + "/Progress.activeInHierarchy"));
    s.Ask("best" + std::to_string(level), Get(b + "/Progress:Text.text"));
  }
  // Fetched in this run because the pointer commands of the next script need the coordinates when
  // it is built.
  s.Ask("rect4", Get(kDesktopLevelButtons + "4:RectTransform.screenRect"));
  auto a = Run(s);
  ASSERT_EQ(a["next"], 1) << "Enter confirmed the name and went on";
  EXPECT_EQ(a["open1"], true);
  EXPECT_EQ(a["done1"], true) << "level 1 is marked completed";
  EXPECT_EQ(a["best1"], "\u2713 70") << "with its best score";
  EXPECT_EQ(a["open2"], true);
  EXPECT_EQ(a["done2"], true);
  EXPECT_EQ(a["best2"], "\u2713 90");
  EXPECT_EQ(a["open3"], true) << "level 3 is open";
  EXPECT_EQ(a["done3"], false) << "and not completed";
  EXPECT_EQ(a["open4"], false) << "level 4 is locked";
  EXPECT_EQ(a["done4"], false);

  // A press on the locked button says why.
  const json& rect = a["rect4"];
  // Stops here if the button has no rectangle, since the arithmetic below would fail on missing
  // numbers.
  ASSERT_TRUE(rect.is_object()) << rect.dump();
  // The press goes to the middle: a button at x 100 with width 40 is hit at 120.
  json centre = json::array({rect["x"].get<double>() + rect["width"].get<double>() / 2,
                             rect["y"].get<double>() + rect["height"].get<double>() / 2});
  Script l;
  // Starts from the progress the first run saved in the same folder: levels 1 and 2 are won, so 3
  // is open and 4 is still locked.
  l.Do({Load(0), Frames(5), Call(kDesktopMenu, "LevelSelectContainer"), Frames(1)});
  l.Ask("before", Get("#levelLocked.activeInHierarchy"));
  l.Do({Pointer("down", centre), Frames(1), Pointer("up", centre), Frames(1)});
  l.Ask("shown", Get("#levelLocked.activeInHierarchy"));
  l.Ask("why", Get("#levelLocked:Text.text"));
  l.Ask("screen", State());
  l.Do(Tap("escape"));
  // Read between the two Escapes, to show that the first closes the note and leaves the screen as
  // it is.
  l.Ask("closed", Get("#levelLocked.activeInHierarchy"));
  l.Ask("stillSelect", State());
  l.Do(Tap("escape"));
  l.Ask("back", State());
  auto locked = Run(l);
  EXPECT_EQ(locked["before"], false);
  EXPECT_EQ(locked["shown"], true);
  EXPECT_EQ(locked["why"], "Win level 3 first");
  EXPECT_EQ(locked["screen"], "LevelSelectScreen") << "nothing was loaded";
  EXPECT_EQ(locked["closed"], false) << "Escape closes the note first";
  EXPECT_EQ(locked["stillSelect"], "LevelSelectScreen");
  EXPECT_EQ(locked["back"], "MenuScreen") << "then goes back one screen";

  // The scores screen names its level, in the player's language.
  Script t;
  // The texts the code writes follow a language change from the next scene on.
  t.Do({Load(0), Frames(5), Call("#menu:LanguageSelector", "changeToRussian"), Frames(3), Load(0), Frames(5),
        Call(kDesktopMenu, "LevelSelectScoreContainer"), Call(kDesktopMenu, "ShowScoreList", {"2"}), Frames(1)});
  t.Ask("title", Get("#scoreLevel:Text.text"));
  t.Do(Tap("escape"));
  t.Ask("back", State());
  auto scores = Run(t);
  EXPECT_EQ(scores["title"], "Уровень 2");
  EXPECT_EQ(scores["back"], "LevelSelectScreen") << "Escape goes back one screen";
}

TEST_F(DesktopPlayRunTest, TheLostLevelSaysWhyAndTheFinishButtonEndsAWonOne) {
  Script s;
  s.Do(PlayLevel1());
  s.Ask("finishEarly", Get(kKeptHud + ".FinishButton.gameObject.activeInHierarchy"));
  // Read from the level's rules, so the expected text further down stays right if the level's
  // target changes.
  s.Ask("target", Get("#rules:GameConditions.pointToLevelFinish"));
  // 100 points are enough for the target; the frames let the HUD notice and show its button.
  s.Do({Set("#manager:PlayerStats.currScore", 100), Frames(2)});
  s.Ask("finish", Get(kKeptHud + ".FinishButton.gameObject.activeInHierarchy"));
  s.Do({Call("#finish:Button", "Press"), Frames(1)});
  s.Ask("won", State());
  // Loading the level afresh drops the 100 points, which is why the message is expected to say 0.
  s.Do({Load(1), Seconds(7.5f), Call("#manager:GameManager", "GameOverByTime"), Frames(1)});
  s.Ask("byTime", Get("#gameOverReason:Text.text"));
  s.Ask("lost", State());
  s.Do(Tap("r"));
  // R has restarted the lost level, so the intro must run out once more before the second way of
  // losing is tried.
  s.Do({Seconds(7.5f), Call("#manager:GameManager", "GameOverByHole"), Frames(1)});
  s.Ask("byHole", Get("#gameOverReason:Text.text"));
  auto a = Run(s);
  EXPECT_EQ(a["finishEarly"], false) << "no finish before the target";
  EXPECT_EQ(a["finish"], true);
  EXPECT_EQ(a["won"], "LevelCompleteScreen") << "the finish button completes the level";
  EXPECT_EQ(a["byTime"], "Time is up: 0 of " + std::to_string(a["target"].get<int>()) + " points");
  EXPECT_EQ(a["lost"], "GameOverScreen");
  EXPECT_EQ(a["byHole"], "The ball fell into the black game-over hole");
}

TEST_F(DesktopPlayRunTest, TheLastLevelWonShowsTheEndOfTheGameThenTheMainMenu) {
  Script c;
  // A short run just to learn the number of levels, since the real script needs it to pick the
  // last one.
  c.Do({Load(0), Frames(5)});
  c.Ask("levels", Get(kDesktopMenu + ".levelCount"));
  int levels = Run(c)["levels"].get<int>();
  ASSERT_GT(levels, 2);
  Script s;
  // Level numbers equal scene numbers, so loading scene number levels opens the last level.
  // levelReached is set one below the count and must equal the count after the win: with 10
  // levels, 9 becomes 10.
  s.Do({Load(levels), Seconds(7.f), Set(kDesktopMenu + ".levelReached", levels - 1),
        Set(kDesktopMenu + ".isStartedOldLevel", false)});
  s.Do(Win(50));
  s.Ask("screen", State());
  s.Ask("shown", Get("#gameEndContainer.activeInHierarchy"));
  s.Ask("thanks", Get("#gameEndContainer/Content/Panel/Text:Text.text"));
  // Leaving the end screen loads the start scene, so a few frames pass before the menu is looked
  // at.
  s.Do({Call("#gameEndMenu:Button", "Press"), Frames(5)});
  s.Ask("menu", State());
  s.Ask("menuShown", Get("#menuContainer.activeInHierarchy"));
  s.Do({Call("#flag:Button", "Press"), Frames(1)});
  s.Ask("flagsOpen", Get("#flags.activeInHierarchy"));
  s.Do(Tap("escape"));
  s.Ask("flagsClosed", Get("#flags.activeInHierarchy"));
  s.Ask("stillMenu", State());
  s.Ask("reached", Get(kDesktopMenu + ".levelReached"));
  auto a = Run(s);
  EXPECT_EQ(a["screen"], "GameEndScreen");
  EXPECT_EQ(a["shown"], true);
  EXPECT_NE(a["thanks"].dump().find("Thank you"), std::string::npos);
  EXPECT_EQ(a["menu"], "MenuScreen");
  EXPECT_EQ(a["menuShown"], true) << "the main menu of the start scene";
  EXPECT_EQ(a["reached"], levels);
  EXPECT_EQ(a["flagsOpen"], true);
  EXPECT_EQ(a["flagsClosed"], false) << "Escape closes the main menu's language choice";
  EXPECT_EQ(a["stillMenu"], "MenuScreen");
}

TEST_F(DesktopPlayRunTest, OptionsSwitchFullScreenAndLanguageAndResetProgressButKeepSettings) {
  Script s;
  s.Do(PlayLevel1());
  // Gives the reset something to erase: one won level, with its score and level 2 opened.
  s.Do(Win(70));
  // The volume is changed away from the menu's own control to a value that can be recognised after
  // the reset.
  s.Do({Load(0), Frames(5), Call(kDesktopMenu, "SetMusicValue", {0.3}), Call(kDesktopMenu, "OptionsContainer"),
        Frames(1), Call("#toggleFullScreen:Toggle", "SetIsOn", {true})});
  s.Ask("fullScreen", Get("Screen::fullScreen"));
  s.Do({Call("#optFlagRu:Button", "Press"), Frames(3)});
  s.Ask("russian", Get("#optionsBack/Label:Text.text"));
  s.Do(Call("#optReset:Button", "Press"));
  s.Ask("asked", Get("#resetConfirm.activeInHierarchy"));
  s.Do(Tap("escape"));
  s.Ask("closed", Get("#resetConfirm.activeInHierarchy"));
  s.Ask("options", State());
  // The first press only brings up the question again, since Escape closed it; the second one
  // confirms.
  s.Do({Call("#optReset:Button", "Press"), Call("#resetYes:Button", "Press")});
  s.Ask("reached", Get(kDesktopMenu + ".levelReached"));
  // Asked in the same run, so the level buttons must be refreshed at once and not at the next
  // load.
  s.Ask("open2", Get(kDesktopLevelButtons + "2:Button.interactable"));
  s.Ask("done1", Get(kDesktopLevelButtons + "1/Progress.activeInHierarchy"));
  auto a = Run(s);
  EXPECT_EQ(a["fullScreen"], true);
  EXPECT_EQ(a["russian"], "Назад") << "the options' own flags switch the language";
  EXPECT_EQ(a["asked"], true) << "the reset asks first";
  EXPECT_EQ(a["closed"], false);
  EXPECT_EQ(a["options"], "OptionsScreen");
  EXPECT_EQ(a["reached"], 0);
  EXPECT_EQ(a["open2"], false);
  EXPECT_EQ(a["done1"], false);

  Script n;
  // A fresh start on the same folder: what is read now comes from the saved data and not from
  // memory.
  n.Do({Load(0), Frames(5)});
  n.Ask("reached", Get(kDesktopMenu + ".levelReached"));
  n.Ask("music", Get("#scrollMusic:Slider.value"));
  // With the scores gone, asking for level 1's list must leave the level selection on screen.
  n.Do({Call(kDesktopMenu, "LevelSelectScoreContainer"), Call(kDesktopMenu, "ShowScoreList", {"1"})});
  n.Ask("screen", State());
  auto next = Run(n);
  EXPECT_EQ(next["reached"], 0) << "the levels won are forgotten";
  EXPECT_FLOAT_EQ(next["music"].get<float>(), 0.3f) << "the settings stay";
  EXPECT_EQ(next["screen"], "LevelSelectScreen") << "and so are the scores: there is no list to show";
}

}  // namespace
