#include "game/menus/GameMenu.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/audio/AudioCollection.h"
#include "game/audio/MultipleSndObjLoader.h"
#include "game/level/GameConditions.h"
#include "game/level/GameManager.h"
#include "game/level/LevelHooks.h"

HOLESHOT_COMPONENT(GameMenu);
HOLESHOT_ENUM(displayStates, {{"MenuScreen", 0},
                              {"hudScreen", 1},
                              {"scoreScreen", 2},
                              {"GameOverScreen", 3},
                              {"LevelCompleteScreen", 4},
                              {"LevelSelectScreen", 5},
                              {"OptionsScreen", 6},
                              {"BigTooltipScreen", 7},
                              {"GamePausedScreen", 8},
                              {"CreditsScreen", 9},
                              {"ContinueAdsScreen", 11}});

namespace {
constexpr int kHoleLossesBeforeContinue = 2;

const char* ScreenName(displayStates s) {
  const EnumInfo* info = TypeOf<displayStates>().enumInfo();
  const std::string* name = info ? info->NameOf(static_cast<int>(s)) : nullptr;
  return name ? name->c_str() : "?";
}
}  // namespace

GameMenu* GameMenu::instance() {
  GameManager* gm = GameManager::_Instance.get();
  return gm ? gm->menuGroup.get() : nullptr;
}

void GameMenu::Start() {
  Scene* scene = gameObject().scene();
  current_level = scene ? std::max(0, scene->buildIndex) : 0;
  // The start scene opened at launch shows the main menu, frozen; a level of the build list
  // (also one opened directly at launch with --level) begins with its intro. Scenes outside the
  // build list (fixtures, the scene viewer) stay frozen until a screen change starts play.
  int index = scene ? scene->buildIndex : -1;
  bool isLevel = index > 0 || (index == 0 && !OneStartShowMenu);
  if (index >= 0) OneStartShowMenu = false;
  if (isLevel) StartRoutine(MissionPrepare());
  Time::timeScale = gameActive ? 1.f : 0.f;
}

Routine GameMenu::MissionPrepare() {
  gameActive = true;
  co_await NextFrame();
  MultipleSndObjLoader::LoadSndCollection();
  co_await RealSeconds(0.1f);
  if (AudioCollection* audio = AudioCollection::Instance()) audio->play("CSWEEP11", false);
  // The mission is on show: the world stands still but the intro's own waits run.
  gameActive = false;
  Time::timeScale = 1.f;
  co_await Seconds(levelStartPreparingTime);
  co_await Seconds(1.f);
  gameActive = true;
  GameManager* gm = GameManager::_Instance.get();
  GameConditions* rules = gm ? gm->LevelConditions.get() : nullptr;
  Time::timeScale = rules ? rules->CurrentTimeConstant : 1.f;
  if (CurrentMenuState == displayStates::MenuScreen) CurrentMenuState = displayStates::hudScreen;
  if (AudioCollection* audio = AudioCollection::Instance()) audio->playBGM("Hopscotch");
  alreadyGameBGMPlayed = true;
  alreadyMenuBGMPlayed = false;
}

void GameMenu::changeDisplayState(displayStates newState) {
  PrevMenuState = CurrentMenuState;
  CurrentMenuState = newState;
  gameActive = newState == displayStates::hudScreen;
  Time::timeScale = gameActive ? 1.f : 0.f;
  Log::Info(std::string("Screen: ") + ScreenName(newState));
}

void GameMenu::changeGameState(bool state) {
  if (CurrentMenuState != displayStates::hudScreen) return;
  gameActive = state;
  Time::timeScale = state ? 1.f : 0.f;
}

void GameMenu::CloaseAllContainers() {}

void GameMenu::HudContainer() { changeDisplayState(displayStates::hudScreen); }

void GameMenu::LevelCompleteContainer() {
  if (LevelHooks::pauseAllLoop) LevelHooks::pauseAllLoop();
  changeDisplayState(displayStates::LevelCompleteScreen);
}

void GameMenu::GameOverContainer(bool timeCondition) {
  if (timeCondition) {
    ContinueAdsContainer(true);
    return;
  }
  if (LevelHooks::pauseAllLoop) LevelHooks::pauseAllLoop();
  changeDisplayState(displayStates::GameOverScreen);
}

void GameMenu::GameOverContainerHole() {
  if (LevelHooks::pauseAllLoop) LevelHooks::pauseAllLoop();
  GameOverfailsCount += 1;
  if (GameOverfailsCount > kHoleLossesBeforeContinue && !IsCanLevelRewardDictionary()) {
    ContinueAdsContainer(false);
    return;
  }
  changeDisplayState(displayStates::GameOverScreen);
}

void GameMenu::ContinueAdsContainer(bool timeCondition) {
  // With the time-out option off, a loss by a hole is offered the continue once per level and run.
  if (!timeCondition && !allow_TimeAdsRetry && !IsCanLevelRewardDictionary())
    LevelsRewardDictionary[current_level] = true;
  changeDisplayState(displayStates::ContinueAdsScreen);
}

bool GameMenu::IsCanLevelRewardDictionary() const { return LevelsRewardDictionary.contains(current_level); }

void GameMenu::ActivatePlaneHud() {
  bool shown = LevelHooks::planeButtonShown && LevelHooks::planeButtonShown();
  if (!shown && LevelHooks::playSound) LevelHooks::playSound("SSWEEP08");
  if (LevelHooks::showPlaneButton) LevelHooks::showPlaneButton();
  if (LevelHooks::resetActivationPlaneCounter) LevelHooks::resetActivationPlaneCounter();
}

void GameMenu::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.State("CurrentMenuState", CurrentMenuState);
  r.State("PrevMenuState", PrevMenuState);
  r.State("gameActive", gameActive);
  r.State("allow_TimeAdsRetry", allow_TimeAdsRetry);
  r.State("current_level", current_level);
  r.Field("levelStartPreparingTime", levelStartPreparingTime);
  r.State("alreadyGameBGMPlayed", alreadyGameBGMPlayed);
  r.State("alreadyMenuBGMPlayed", alreadyMenuBGMPlayed);
  r.Property<bool>(
      "GameActive", [this] { return gameActive; }, [](bool) {});
  r.Property<bool>(
      "Allow_TimeAdsRetry", [this] { return allow_TimeAdsRetry; }, [this](bool v) { allow_TimeAdsRetry = v; });
  r.Property<int>(
      "Current_level", [this] { return current_level; }, [](int) {});
}

void GameMenu::Describe(ClassBuilder& t) {
  t.Method("changeDisplayState", &GameMenu::changeDisplayState)
      .Method("changeGameState", &GameMenu::changeGameState)
      .Method("CloaseAllContainers", &GameMenu::CloaseAllContainers)
      .Method("HudContainer", &GameMenu::HudContainer)
      .Method("LevelCompleteContainer", &GameMenu::LevelCompleteContainer)
      .Method("GameOverContainer", static_cast<void (GameMenu::*)(bool)>(&GameMenu::GameOverContainer))
      .Method("GameOverContainer", static_cast<void (GameMenu::*)()>(&GameMenu::GameOverContainer))
      .Method("GameOverContainerHole", &GameMenu::GameOverContainerHole)
      .Method("ContinueAdsContainer", &GameMenu::ContinueAdsContainer)
      .Method("IsCanLevelRewardDictionary", &GameMenu::IsCanLevelRewardDictionary)
      .Method("ActivatePlaneHud", &GameMenu::ActivatePlaneHud)
      .Static("GameOverfailsCount", &GameMenu::GameOverfailsCount)
      .Static("OneStartShowMenu", &GameMenu::OneStartShowMenu)
      .StaticProperty<Ref<GameMenu>>(
          "instance", [] { return Ref<GameMenu>(GameMenu::instance()); }, [](const Ref<GameMenu>&) {})
      .Summary("The menu state machine: current screen, play switch and time scale, end-of-level screens.");
}
