/*
 * Runs the game's screens as a state machine: an opener hides the containers, then
 * changeDisplayState records the new state, sets gameActive and the time scale, and shows the
 * container that belongs to it. Start loads settings and progress and, in a scene of the build
 * list, starts a routine that leads either to the main menu or through the level intro into play.
 * The HUD, pause, tooltip and continue containers sit in static slots and outlive the scene, so
 * each new menu has to bind itself to them again. Progress and scores live in members and are
 * copied to the stored preferences when they change.
 */
#include "game/menus/GameMenu.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Object.h"
#include "engine/core/Reflector.h"
#include "engine/core/RunStatics.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/ads/AdsModule.h"
#include "game/audio/AudioCollection.h"
#include "game/audio/MultipleSndObjLoader.h"
#include "game/holes/FireworksLevelFinishStatic.h"
#include "game/level/GameConditions.h"
#include "game/level/GameManager.h"
#include "game/level/LevelObjects.h"
#include "game/level/PlayerStats.h"
#include "game/localisation/Localisation.h"
#include "game/mechanisms/PlaneObj.h"
#include "game/menus/BigTooltipContainerScript.h"
#include "game/menus/DesktopKeys.h"
#include "game/menus/GamePauseContainer.h"
#include "game/menus/HudContainerScript.h"
#include "game/menus/HudRefresh.h"
#include "game/menus/MenuButton.h"
#include "game/menus/ScoreRows.h"
#include "game/progress/PlayerPrefsHook.h"
#include "game/progress/SerializationClass.h"
#include "game/tooltips/ToolTipManager.h"

HOLESHOT_COMPONENT(GameMenu);
HOLESHOT_RUN_STATICS(GameMenu);

namespace {
// Compared with >, so the continue is first offered at the third counted loss.
constexpr int kHoleLossesBeforeContinue = 2;
constexpr float kDeferredPauseSeconds = 0.8f;
constexpr int kTurnTooltipOffers = 2;
constexpr int kTurnTooltipFromLevel = 7;
constexpr float kMenuReferenceHeight = 143.f;
constexpr float kGameRectScale = 2.75f;
const Vec3 kContainerContentPosition{-3.68f, -6.85f, 0.f};
constexpr float kPointsTextWidth = 48.f;

const char* ScreenName(displayStates s) {
  const EnumInfo* info = TypeOf<displayStates>().enumInfo();
  const std::string* name = info ? info->NameOf(static_cast<int>(s)) : nullptr;
  return name ? name->c_str() : "?";
}

void Show(GameObject* object, bool shown) {
  // A null object is ignored here, which is why callers pass optional containers without checking
  // them.
  if (object) object->SetActive(shown);
}

void Show(const Ref<GameObject>& object, bool shown) { Show(object.get(), shown); }

template <class T>
GameObject* ObjectOf(const Ref<T>& component) {
  return component ? &component->gameObject() : nullptr;
}

GameObject* FirstChild(GameObject* object) {
  if (!object || object->children().empty()) return nullptr;
  return object->children().front().get();
}

GameObject* ChildAt(GameObject* object, std::size_t i) {
  // A null object or an index past the end gives null, so lookups can be nested without a test in
  // between.
  if (!object || object->children().size() <= i) return nullptr;
  return object->children()[i].get();
}

Text* FirstChildText(GameObject* object) {
  GameObject* child = FirstChild(object);
  return child ? child->GetComponentInChildren<Text>(true) : nullptr;
}

/// A decimal 32-bit number, the whole text (blanks around it allowed).
std::optional<int> ParseInt(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  // std::from_chars reads a minus sign but refuses a plus, so a leading plus is removed first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The parse must use up the whole text: "12a" is refused although 12 was read, and so is a
  // number too large for an int.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

/// The video plays over the game, which does not wait for it.
void RequestRewardVideo() {
  GameManager* gm = LevelObjects::Driver();
  if (AdsModule* ads = gm ? gm->adsModule.get() : nullptr) ads->ShowRewardVideo();
}

void PlayMenuSound(const std::string& key) {
  if (AudioCollection* audio = LevelObjects::Sounds()) audio->play(key, false);
}

void PauseAllLoops() {
  if (AudioCollection* audio = LevelObjects::Sounds()) audio->pauseAllLoop();
}

/// Buttons of kept containers outlive the menu that hooked them: they are remembered for the run.
std::vector<Ref<Button>>& SoundHookedForRun() {
  static std::vector<Ref<Button>> buttons;
  return buttons;
}

bool Contains(const std::vector<Ref<Button>>& list, const Button* button) {
  return std::any_of(list.begin(), list.end(), [&](const Ref<Button>& b) { return b.get() == button; });
}

void AddClickSound(Button& button) {
  // The audio object is looked up at each click rather than captured, because a kept button can
  // outlive the scene whose sounds were current when it was hooked.
  button.onClick.AddListener([] {
    if (AudioCollection* audio = LevelObjects::Sounds()) audio->SimpleBtnClick();
  });
}

/// Replaces a button's actions; a button that had its click sound keeps it.
void SetButtonAction(GameObject* object, std::function<void()> action) {
  Button* button = object ? object->GetComponent<Button>() : nullptr;
  if (!button) return;
  // Both the listeners and the actions list are emptied, so nothing bound earlier runs beside the
  // new action.
  button->onClick.RemoveAllListeners();
  button->onClick.actions.clear();
  button->onClick.AddListener(std::move(action));
  // Removing the listeners also dropped the click sound, and HookButtonSounds skips buttons it
  // already knows, so the sound has to be added back here.
  if (Contains(SoundHookedForRun(), button)) AddClickSound(*button);
}

/// The best stored score of a level (index from 0), if any was stored.
std::optional<int> BestStoredScore(const std::vector<std::vector<ScoreEntry>>& table, int level) {
  // A level outside the table, or one with an empty list, gives no value, which callers can tell
  // from a stored score of 0. The first entry starts the comparison, so scores 40, 90 and 70 give
  // 90 and negative scores work too.
  if (level < 0 || level >= static_cast<int>(table.size())) return std::nullopt;
  std::optional<int> best;
  for (const ScoreEntry& e : table[static_cast<std::size_t>(level)]) best = std::max(best.value_or(e.score), e.score);
  return best;
}

std::size_t CharacterCount(const std::string& utf8) {
  // Counts the bytes that do not continue a UTF-8 character. An accented e is stored as C3 A9; A9
  // masked with C0 is 80 and is skipped, so the two bytes count as one character.
  return static_cast<std::size_t>(
      std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

GameMenu* GameMenu::instance() { return LevelObjects::Menu(); }

void GameMenu::ResetForNewRun() {
  // Static members outlive the scenes, so a new run has to empty them by hand. A level left in
  // this dictionary, for example, would hold back its continue offer after a loss by a hole.
  LevelsRewardDictionary.clear();
  GameOverfailsCount = 0;
  OneStartShowMenu = true;
  hudContainerScriptStatic = Ref<HudContainerScript>();
  bigTooltipContainerObjStatic = Ref<BigTooltipContainerScript>();
  gamePausedContainerObjStatic = Ref<GamePauseContainer>();
  continueContainerObj = Ref<GameObject>();
  musicNotyfyContainerObj = Ref<GameObject>();
  TurnTooltipStatic = Ref<GameObject>();
  SoundHookedForRun().clear();
}

// --- start-up ---

void GameMenu::Start() {
  // The kept pause container may still point at the menu of an earlier scene. It is cleared at
  // once, and BindPauseButtons gives it this menu's actions later, from MenuElementsPrepare.
  if (GamePauseContainer* pause = gamePausedContainerObjStatic.get()) pause->ClearButtonActions();
  PlayerPrefsHook::LoadIndexDict();
  hudElements.CopyToStatics();
  listenerId_ = onOtherActionCancel.Subscribe([] {});  // dummyActionCancel: no effect
  // Must be read before PrepareLevelList, which uses it to size the score table, lock the level
  // buttons and tell a new level from an old one.
  levelReached = PlayerPrefsHook::GetInt("levelReached", 0);
  GameOverfailsCount = PlayerPrefsHook::GetInt("GameOverFails", 0);
  ShowTurboButtons();
  LoadStoredSettings();
  StartFirstRoutine();
  // Set after the first routine has been started: MissionPrepare turns gameActive on before its
  // first wait, while MissionPrepareShort leaves it alone.
  Time::timeScale = gameActive ? 1.f : 0.f;
  PrepareLevelList();
  if (!hudElements.ElectroforObject) Show(GameObject::Find("ElectoforObj"), false);
  if (MenuElements.TurnTooltip) {
    TurnTooltipStatic = MenuElements.TurnTooltip;
    // Only a root object can be kept on its own; a hint inside the menu stays with its scene.
    if (!MenuElements.TurnTooltip->parent()) Object::DontDestroyOnLoad(MenuElements.TurnTooltip.get());
  }
  PlaneObj::ResetActivationPlaneCounter();
  PrepareRegisteredHud();
}

void GameMenu::ShowTurboButtons() {
  GameConditions* rules = LevelObjects::Rules();
  bool turbo = rules && rules->turboAllowed;
  // The scene's own button is only ever shown here, never hidden; the kept HUD's button below is
  // set both ways, because the level before may have left it visible.
  if (turbo) Show(ObjectOf(hudElements.ButtonTimeShift), true);
  // The kept HUD goes from level to level: its turbo button follows each level's rules.
  if (HudContainerScript* hud = hudContainerScriptStatic.get()) Show(ObjectOf(hud->ButtonTimeShift), turbo);
}

void GameMenu::LoadStoredSettings() {
  if (Slider* music =
          MenuOptions.ScrollMusic ? MenuOptions.ScrollMusic->GetComponentInChildren<Slider>(true) : nullptr) {
    // Set without notifying, so that loading the stored value does not run the slider's change
    // handlers. The audio then takes the value read back from the slider.
    music->SetValueWithoutNotify(PlayerPrefsHook::GetFloat("MusicVolume", 0.5f));
    if (AudioCollection* audio = LevelObjects::Sounds()) audio->SetMusicVolume(music->value);
  }
  if (Slider* sound =
          MenuOptions.ScrollSound ? MenuOptions.ScrollSound->GetComponentInChildren<Slider>(true) : nullptr) {
    sound->SetValueWithoutNotify(PlayerPrefsHook::GetFloat("SoundVolume", 1.f));
    if (AudioCollection* audio = LevelObjects::Sounds()) audio->SetSndVolume(sound->value);
  }
  // Switches are stored as 0 or 1. With nothing stored, tooltips are on and the continue after a
  // time-out is off.
  allow_toltips = PlayerPrefsHook::GetInt("Tooltips", 1) != 0;
  allow_TimeAdsRetry = PlayerPrefsHook::GetInt("AllowTimeAdsRetry", 0) != 0;
  if (Toggle* toggle =
          MenuOptions.ToggleTooltips ? MenuOptions.ToggleTooltips->GetComponentInChildren<Toggle>(true) : nullptr)
    toggle->SetIsOnWithoutNotify(allow_toltips);
}

void GameMenu::StartFirstRoutine() {
  // The start scene opened at launch shows the main menu, frozen; every later scene of the build
  // list is a level and begins with its intro. A level opened directly at launch (--level) plays
  // at once. Scenes outside the build list (fixtures, the scene viewer) stay frozen until a screen
  // change starts play.
  Scene* scene = gameObject().scene();
  int index = scene ? scene->buildIndex : -1;
  if (index < 0) return;
  // The first scene of the build list to start uses the flag up. If scene 0 is loaded again later
  // it gets the level intro, unless GameEndToMenu has set the flag again.
  bool firstStart = OneStartShowMenu && index == 0;
  OneStartShowMenu = false;
  StartRoutine(firstStart ? MissionPrepareShort() : MissionPrepare());
}

void GameMenu::PrepareLevelList() {
  // The word Empty stands for a table without scores, both as the default here and as what
  // ResetProgress stores.
  std::string scores = PlayerPrefsHook::GetString("LevelScores", "Empty");
  if (scores != "Empty") {
    SerializationClass table;
    table.Load(scores);
    for (auto& list : table.innerdata) ScoresTable.push_back(std::move(list));
  }
  // Has to come before GetCurrentLevel and BuildLevelButtons, which both read the dictionary it
  // fills.
  ComputeLvlsDict();
  Scene* scene = gameObject().scene();
  current_level = GetCurrentLevel(scene ? scene->buildIndex : -1);
  while (static_cast<int>(ScoresTable.size()) < levelReached) ScoresTable.emplace_back();
  // levelReached is the number of levels won and so also the index of the next one to win. With 3,
  // levels 0 to 2 are won: playing index 3 is new and a win moves progress on, while playing index
  // 1 counts as an old level.
  isStartedOldLevel = levelReached != current_level;
  BuildLevelButtons();
  Log::Info(" Level reached: " + std::to_string(levelReached) +
            " Old level is selected: " + (isStartedOldLevel ? "True" : "False"));
}

void GameMenu::PrepareRegisteredHud() {
  HudContainerScript* hud = hudContainerScriptStatic.get();
  if (!hud) return;
  Show(ObjectOf(hud->sliderPlane), false);
  const EnumInfo* info = TypeOf<HudContainerType>().enumInfo();
  const std::string* layout = info ? info->NameOf(static_cast<int>(hudElements.HudLayout)) : nullptr;
  Log::Info(std::string(" Static call hud called Hud type is:") + (layout ? *layout : "?"));
  // With a kept HUD and a layout other than Up, ActiveHudContainer picks the kept one, so the
  // scene's own HUD is hidden to avoid showing both.
  if (hudContainerObj && hudElements.HudLayout != HudContainerType::Up) Show(hudContainerObj, false);
  hud->InitStaticInterfaceCallbacks();
}

Routine GameMenu::MissionPrepareShort() {
  co_await NextFrame();
  MenuElementsPrepare();
  co_await NextFrame();
  MenuContainer();
}

void GameMenu::MenuElementsPrepare() {
  // The plane counter is the label inside the plane button; without one, PlaneText keeps what the
  // scene gave it.
  if (Text* planeText = FirstChildText(ObjectOf(hudElements.ButtonPlane))) hudElements.PlaneText = Ref<Text>(planeText);
  if (Canvas* rect = GameRectContainerObj ? GameRectContainerObj->GetComponent<Canvas>() : nullptr)
    rect->constantScaleFactor = kGameRectScale;
  ScaleCanvas(MenuContainerObj.get(), 193.5f);
  ScaleCanvas(ScoreContainerObj.get(), 210.5f);
  ScaleCanvas(GameOverContainerObj.get(), 193.5f);
  ScaleCanvas(LevelCompleteContainerObj.get(), 210.39f);
  ScaleCanvas(LevelSelectContainerObj.get(), 209.58f);
  ScaleCanvas(OptionsContainerObj.get(), 205.5f);
  ScaleCanvas(GamePausedContainerObj.get(), 193.5f);
  ScaleCanvas(CreditsContainerObj.get(), 193.5f);
  ScaleCanvas(DebugContainerObj.get(), 193.5f);
  ScaleCanvas(continueContainerObj.get(), 206.5f);
  Log::Info("Screen height is" + std::to_string(static_cast<int>(Screen::height)));
  ScaleSmallTooltip();
  PlaceContainerContent();
  SizePointsText();
  // Relies on CopyToStatics having run in Start, so that the scene's own templates are already in
  // the slots.
  hudElements.RelinkTemplates();
  BindPauseButtons();
  if (hudContainerScriptStatic && hudElements.HudLayout != HudContainerType::Up)
    Show(&hudContainerScriptStatic->gameObject(), true);
}

// Every screen gets the same reference height and only the width differs. A container that is
// missing or has no Canvas is left alone.
void GameMenu::ScaleCanvas(GameObject* container, float referenceWidth) {
  Canvas* canvas = container ? container->GetComponent<Canvas>() : nullptr;
  if (canvas) canvas->referenceResolution = {referenceWidth, kMenuReferenceHeight};
}

void GameMenu::ScaleSmallTooltip() {
  ToolTipManager* tooltips = ToolTipManager::instance();
  GameObject* text = tooltips ? tooltips->SmallMsgObj() : nullptr;
  if (!text) return;
  float height = static_cast<float>(Screen::height);
  // The scale grows with the screen height between two limits. A height of 960 or less gives
  // 1.418803; 1920 gives 0.5 * 3.1 + 1.418803 = 2.968803; from 2880 on it stays at 4.518803.
  float s = Mathf::Clamp01(height / 1920.f - 0.5f) * 3.1f + 1.418803f;
  text->transform().localScale = {s, s, s};
}

void GameMenu::PlaceContainerContent() {
  for (GameObject* container :
       {MenuContainerObj.get(), ScoreContainerObj.get(), GameOverContainerObj.get(), LevelCompleteContainerObj.get(),
        LevelSelectContainerObj.get(), OptionsContainerObj.get(), CreditsContainerObj.get()})
    if (GameObject* child = FirstChild(container)) child->transform().SetPosition(kContainerContentPosition);
  // The kept continue container is placed relative to its parent through localPosition, while the
  // screens above go through SetPosition.
  if (GameObject* child = FirstChild(continueContainerObj.get()))
    child->transform().localPosition = kContainerContentPosition;
}

void GameMenu::SizePointsText() {
  RectTransform* rt = hudElements.PointsText ? hudElements.PointsText->GetComponent<RectTransform>() : nullptr;
  if (!rt) return;
  // A stretched rectangle is as wide as its share of the parent plus sizeDelta.x. Taking the share
  // off the wanted width leaves the delta: a share of 30 gives 48 - 30 = 18, and 30 + 18 is 48
  // again. With both anchors at the same x the share is 0 and the delta is the whole width.
  float span = rt->anchorMax.x - rt->anchorMin.x;
  float parentWidth = span != 0.f && rt->pivot.x >= 0.f ? rt->rect().width - rt->sizeDelta.x : 0.f;
  rt->sizeDelta.x = kPointsTextWidth - parentWidth;
}

void GameMenu::BindPauseButtons() {
  GamePauseContainer* pause = gamePausedContainerObjStatic.get();
  if (!pause) return;
  // The pause buttons outlive this menu, so the actions hold a Ref and test it before the call
  // instead of capturing a bare this pointer.
  Ref<GameMenu> self(this);
  auto bind = [&](const Ref<Button>& button, void (GameMenu::*action)()) {
    SetButtonAction(ObjectOf(button), [self, action] {
      if (self) (self.get()->*action)();
    });
  };
  bind(pause->ContinueButton, &GameMenu::HudContainer);
  bind(pause->CompleteButton, &GameMenu::LevelCompleteContainer);
  bind(pause->MenuButton, &GameMenu::MenuContainer);
  bind(pause->ResetButton, &GameMenu::restart);
  bind(pause->RestartYesButton, &GameMenu::restart);
  bind(pause->RestartNoButton, &GameMenu::RestartConfirmClose);
}

// --- the state machine ---

void GameMenu::changeDisplayState(displayStates newState) {
  // Callers run CloaseAllContainers first; this method shows the new container but hides only the
  // big tooltip.
  if (BigTooltipContainerScript* big = bigTooltipContainerObjStatic.get()) big->gameObject().SetActive(false);
  // Only one step back is remembered, which is what CloseBigToolTipContainer returns to.
  PrevMenuState = CurrentMenuState;
  CurrentMenuState = newState;
  // The HUD is the one state in which the game runs; every other state freezes the time scale at
  // 0.
  gameActive = newState == displayStates::hudScreen;
  Time::timeScale = gameActive ? 1.f : 0.f;
  Log::Info(std::string("Screen: ") + ScreenName(newState));
  // The container is shown before widgets are dressed and buttons hooked, so that those it brings
  // in are there to be found. Both steps run at every change of screen and must stand being
  // repeated.
  ShowContainerOf(newState);
  DressWidgets();
  HookButtonSounds();
}

void GameMenu::ShowContainerOf(displayStates state) {
  // Show accepts a missing container, so a state without one is still entered, with nothing new on
  // the screen.
  switch (state) {
    case displayStates::MenuScreen:
      Show(MenuContainerObj, true);
      break;
    case displayStates::hudScreen:
      Show(ActiveHudContainer(), true);
      break;
    case displayStates::scoreScreen:
      Show(ScoreContainerObj, true);
      break;
    case displayStates::GameOverScreen:
      Show(GameOverContainerObj, true);
      break;
    case displayStates::LevelCompleteScreen:
      Show(LevelCompleteContainerObj, true);
      break;
    case displayStates::LevelSelectScreen:
      Show(LevelSelectContainerObj, true);
      break;
    case displayStates::OptionsScreen:
      Show(OptionsContainerObj, true);
      break;
    case displayStates::BigTooltipScreen:
      Show(ObjectOf(bigTooltipContainerObjStatic), true);
      break;
    case displayStates::GamePausedScreen:
      Show(ObjectOf(gamePausedContainerObjStatic), true);
      break;
    case displayStates::CreditsScreen:
      Show(CreditsContainerObj, true);
      break;
    case displayStates::ContinueAdsScreen:
      Show(continueContainerObj, true);
      break;
    case displayStates::GameEndScreen:
      Show(GameEndContainerObj, true);
      break;
  }
}

void GameMenu::DressWidgets() {
  // Both sprite names are needed: with only one of them set, neither toggles nor sliders are
  // changed.
  if (BaseHudMenu::HandleSliderStatic.empty() || BaseHudMenu::CheckBoxStatic.empty()) return;
  for (Toggle* toggle : Object::FindObjectsOfType<Toggle>())
    if (GameObject* box = FirstChild(&toggle->gameObject()))
      if (auto* image = box->GetComponent<Image>()) image->sprite = BaseHudMenu::CheckBoxStatic;
  // Depends on the order of the slider's children: the handle is the first child of the third
  // child, index 2. A slider built otherwise is passed over.
  for (Slider* slider : Object::FindObjectsOfType<Slider>())
    if (GameObject* handle = FirstChild(ChildAt(&slider->gameObject(), 2)))
      if (auto* image = handle->GetComponent<Image>()) image->sprite = BaseHudMenu::HandleSliderStatic;
}

void GameMenu::HookButtonSounds() {
  for (Button* button : Object::FindObjectsOfType<Button>()) {
    // Two lists are kept: ClickBtnList belongs to this menu and saves work at later screen
    // changes, while the run-wide list stops a kept button from getting a second click sound in
    // the next scene.
    if (Contains(ClickBtnList, button)) continue;
    ClickBtnList.emplace_back(button);
    if (Contains(SoundHookedForRun(), button)) continue;  // a kept button hooked by an earlier scene
    SoundHookedForRun().emplace_back(button);
    AddClickSound(*button);
  }
}

void GameMenu::changeGameState(bool state) {
  // Works only on the HUD screen, so a late call cannot set the game running behind a menu. The
  // screen itself stays the same, which lets play be held while the HUD is visible.
  if (CurrentMenuState != displayStates::hudScreen) return;
  gameActive = state;
  Time::timeScale = state ? 1.f : 0.f;
}

GameObject* GameMenu::ActiveHudContainer() const {
  if (hudContainerScriptStatic && hudElements.HudLayout != HudContainerType::Up)
    return &hudContainerScriptStatic->gameObject();
  return hudContainerObj.get();
}

void GameMenu::CloaseAllContainers() {
  // Hides containers only: CurrentMenuState, gameActive and the time scale stay as they were, so a
  // caller has to follow with changeDisplayState.
  Show(MenuContainerObj, false);
  Show(ScoreContainerObj, false);
  Show(GameOverContainerObj, false);
  Show(LevelCompleteContainerObj, false);
  Show(LevelSelectContainerObj, false);
  Show(OptionsContainerObj, false);
  Show(ObjectOf(bigTooltipContainerObjStatic), false);
  Show(ObjectOf(gamePausedContainerObjStatic), false);
  Show(CreditsContainerObj, false);
  Show(continueContainerObj, false);
  Show(GameEndContainerObj, false);
  // A question or a note belongs to the screen it was asked on.
  CloseDialog();
  if (ToolTipManager* tooltips = ToolTipManager::instance()) tooltips->CloseBigTooltip();
  Show(ActiveHudContainer(), false);
}

void GameMenu::HudContainer() {
  CloaseAllContainers();
  changeDisplayState(displayStates::hudScreen);
}

void GameMenu::BigToolTipContainer() {
  CloaseAllContainers();
  changeDisplayState(displayStates::BigTooltipScreen);
}

void GameMenu::CloseBigToolTipContainer() {
  CloaseAllContainers();
  // The state is passed by value, so it survives PrevMenuState being overwritten inside the call.
  // Opened from the HUD, the tooltip leaves hudScreen in PrevMenuState, and closing it goes back
  // there.
  changeDisplayState(PrevMenuState);
}

// --- main menu, level select, scores, credits ---

void GameMenu::MenuContainer() {
  int count = PlayerPrefsHook::GetInt("TurnToolTipCount", 0);
  CloaseAllContainers();
  // The hint needs more than 7 levels won and tooltips allowed. The count is compared with <=, so
  // stored counts of 0, 1 and 2 each show it, three times in all.
  if (levelReached > kTurnTooltipFromLevel && count <= kTurnTooltipOffers && allow_toltips) {
    Show(TurnTooltipStatic, true);
    PlayerPrefsHook::SetInt("TurnToolTipCount", count + 1);
  }
  // No level is chosen any more, so ScoreContainer will ask for one through the level list instead
  // of opening a table.
  SelectedLevel = -1;
  changeDisplayState(displayStates::MenuScreen);
  StartMenuMusic();
}

void GameMenu::StartMenuMusic() {
  // Leaves the menu music alone when it is already on, so moving between menu screens does not
  // restart it. BeginPlay turns both flags round, and the next visit to the menu then starts the
  // music again.
  if (alreadyMenuBGMPlayed && !alreadyGameBGMPlayed) return;
  MultipleSndObjLoader::LoadMusicSndCollection(SndPoolType::None);
  if (AudioCollection* audio = LevelObjects::Sounds()) audio->playBGM("Squirrelling(slapstick)");
  alreadyGameBGMPlayed = false;
  alreadyMenuBGMPlayed = true;
}

void GameMenu::ComputeLvlsDict() {
  LevelsDictionary.clear();
  std::istringstream lines(LevelListTemplate ? LevelListTemplate->text : std::string());
  std::string line;
  for (int k = 0; std::getline(lines, line); ++k)
    if (std::optional<int> scene = ParseInt(line)) LevelsDictionary[k] = *scene;
  levelCount = static_cast<int>(LevelsDictionary.size());
}

int GameMenu::GetCurrentLevel(int SceneNr) const {
  // Looks the dictionary up backwards, from scene to level. A scene that is not in it gives 0, the
  // same as the first level.
  for (const auto& [level, scene] : LevelsDictionary)
    if (scene == SceneNr) return level;
  return 0;
}

void GameMenu::BuildLevelButtons() {
  LevelSelect& select = LevelSelectElements;
  select.levelButtons.clear();
  GameObject* content = select.LevelSelectContent.get();
  // The list has been emptied by now, so without a template or a content object the later loops
  // over the buttons find nothing to do.
  if (!select.LevelButtonTemplate || !content) return;
  for (std::size_t i = 0; i < LevelsDictionary.size(); ++i) {
    GameObject* copy = Object::Instantiate(*select.LevelButtonTemplate, &content->transform());
    copy->SetName(select.LevelButtonTemplate->name() + std::to_string(i + 1));  // a path per level
    copy->SetActive(true);
    // The template may already carry a MenuButton; SetLevelButtonsAction needs exactly this
    // component to attach an action.
    if (!copy->GetComponent<MenuButton>()) copy->AddComponent<MenuButton>();
    select.levelButtons.emplace_back(copy->GetComponent<Button>());
  }
  select.LayOutButtons();
  for (std::size_t i = 0; i < select.levelButtons.size(); ++i) {
    Button* button = select.levelButtons[i].get();
    if (!button) continue;
    button->gameObject().transform().localScale = {1.f, 1.f, 1.f};
    // The level at levelReached stays open because it is the next to win: with 2, the buttons at
    // index 0, 1 and 2 work and index 3 is locked.
    if (static_cast<int>(i) > levelReached) button->interactable = false;
    // Labels count from 1. LoadLevelStr and ShowScoreList expect numbers counted that way in the
    // text they receive.
    if (Text* label = FirstChildText(&button->gameObject())) label->text = std::to_string(i + 1);
    ShowLevelProgress(*button, static_cast<int>(i));
  }
}

void GameMenu::ShowLevelProgress(Button& button, int level) {
  // The next level to win is open but not won, so it gets no badge. A won level shows a tick with
  // its best score, or the tick alone when no score was stored.
  bool won = level < levelReached;
  if (GameObject* badge = ChildAt(&button.gameObject(), 1)) {
    badge->SetActive(won);
    Text* best = badge->GetComponentInChildren<Text>(true);
    if (won && best) {
      std::optional<int> top = BestStoredScore(ScoresTable, level);
      best->text = top ? "\u2713 " + std::to_string(*top) : "\u2713";
    }
  }
  // ResetProgress runs this again for the same buttons; without the removal each reset would add
  // another listener.
  button.onDisabledClick.RemoveAllListeners();
  Ref<GameMenu> self(this);
  button.onDisabledClick.AddListener([self] {
    if (self) self->ShowLockedNote();
  });
}

void GameMenu::ShowLockedNote() {
  Text* note = LevelSelectElements.LockedNote.get();
  if (!note) return;
  // Levels open one after the other: the frontier is the level to win, whichever locked one was
  // pressed.
  note->text = Localisation::Format(Localisation::Instance().LevelLocked, {std::to_string(levelReached + 1)});
  note->gameObject().SetActive(true);
}

void GameMenu::SetLevelButtonsAction(const std::string& action) {
  Ref<GameMenu> self(this);
  for (const Ref<Button>& button : LevelSelectElements.levelButtons) {
    MenuButton* menuButton = button ? button->GetComponent<MenuButton>() : nullptr;
    if (!menuButton) continue;
    // The level list serves both for starting levels and for choosing a score table, so the old
    // action is dropped before the new one goes in. An action with any other name, such as the
    // empty one ShowScoreList passes, leaves the buttons without an effect.
    menuButton->InnerDel.clear();
    if (action == "LoadLevelStr")
      menuButton->SubscribeToButton(action, [self](const std::string& s) {
        if (self) self->LoadLevelStr(s);
      });
    else if (action == "ShowScoreList")
      menuButton->SubscribeToButton(action, [self](const std::string& s) {
        if (self) self->ShowScoreList(s);
      });
  }
}

void GameMenu::LevelSelectContainer() {
  CloaseAllContainers();
  SetLevelButtonsAction("LoadLevelStr");
  changeDisplayState(displayStates::LevelSelectScreen);
}

void GameMenu::LevelSelectScoreContainer() {
  CloaseAllContainers();
  // Same screen and same state as LevelSelectContainer; only the action on the buttons differs.
  SetLevelButtonsAction("ShowScoreList");
  changeDisplayState(displayStates::LevelSelectScreen);
}

void GameMenu::LoadLevelStr(const std::string& str) {
  std::optional<int> number = ParseInt(str);
  if (!number) {
    Log::Error("Level button label \"" + str + "\" is not a level number");
    return;
  }
  // Labels count from 1 and level indexes from 0, so label 3 asks for level 2.
  ChangeLevel(*number - 1);
}

void GameMenu::ShowScoreList(const std::string& str) {
  std::optional<int> index = ParseInt(str);
  if (!index) {
    Log::Error("Level button label \"" + str + "\" is not a level number");
    return;
  }
  // Counted from 1, unlike current_level, and set before the checks, so it changes even when no
  // table is opened.
  SelectedLevel = *index;
  // The range tests come first because the last one indexes the table. A level that is not yet won
  // or has no scores is passed over silently.
  if (*index - 1 >= levelReached || *index < 1 || *index - 1 >= static_cast<int>(ScoresTable.size()) ||
      ScoresTable[*index - 1].empty())
    return;
  SetLevelButtonsAction("");
  ScoreContainer();
}

void GameMenu::ScoreContainer() {
  if (SelectedLevel == -1) {
    LevelSelectScoreContainer();
    return;
  }
  if (!ScoresTable.empty() && SelectedLevel >= 1 && SelectedLevel - 1 < static_cast<int>(ScoresTable.size())) {
    auto& list = ScoresTable[SelectedLevel - 1];
    // Sorts the stored table itself, highest score first, so the next save keeps this order. Being
    // stable, it leaves equal scores in the order they had.
    std::stable_sort(list.begin(), list.end(),
                     [](const ScoreEntry& a, const ScoreEntry& b) { return a.score > b.score; });
    ScoreRows::Fill(ScoreElements, list);
  }
  if (Text* title = ScoreElements.LevelTitle.get())
    title->text = Localisation::Format(Localisation::Instance().ScoresOfLevel, {std::to_string(SelectedLevel)});
  CloaseAllContainers();
  changeDisplayState(displayStates::scoreScreen);
  Ref<GameMenu> self(this);
  // The button is looked up by name once the score screen is showing, and from then on leads back
  // to the choice of a score table.
  SetButtonAction(GameObject::Find("MenuButton"), [self] {
    if (self) self->LevelSelectScoreContainer();
  });
  auto views = Object::FindObjectsOfType<ScrollRect>();
  // 1 is the top of a scroll view, so a long table opens at its best scores.
  if (!views.empty()) views.front()->SetVerticalNormalizedPosition(1.f);
}

void GameMenu::CreditsContainer() {
  CloaseAllContainers();
  changeDisplayState(displayStates::CreditsScreen);
  if (Text* label = FirstChildText(GameObject::Find("MenuButton")))
    label->text = Localisation::Instance().CreditsBtnMenu;
}

void GameMenu::ChangeLevel(int numLevel) {
  auto it = LevelsDictionary.find(numLevel);
  if (it == LevelsDictionary.end()) {
    // Widened to 64 bits before 1 is added, since the largest int would overflow.
    Log::Error("No scene for level " + std::to_string(std::int64_t{numLevel} + 1) + " in the level list");
    return;
  }
  Engine::Get().RequestLoad(it->second);
}

void GameMenu::restart() {
  Scene* scene = gameObject().scene();
  // A scene outside the build list has no index to load it by, so nothing happens there.
  if (scene && scene->buildIndex >= 0) Engine::Get().RequestLoad(scene->buildIndex);
}

// --- level intro, end and continue ---

Routine GameMenu::MissionPrepare() {
  gameActive = true;
  if (ToolTipManager* tooltips = ToolTipManager::instance()) tooltips->ResetCounter();
  HudContainerScript* hud = hudContainerScriptStatic.get();
  Text* intro = hud ? hud->missionIntroductionText.get() : nullptr;
  if (intro) {
    intro->gameObject().SetActive(true);
    // The object is active but its text is off, so the words of the previous level do not show
    // before ShowMission has written the new ones.
    intro->SetEnabled(false);
  }
  co_await NextFrame();
  MultipleSndObjLoader::LoadSndCollection();
  MenuElementsPrepare();
  co_await RealSeconds(0.1f);
  PlayMenuSound("CSWEEP11");
  ShowMission(intro);
  // Play is held during the intro: with gameActive false, Update leaves the HUD alone and the
  // Escape key does not pause.
  gameActive = false;
  // The waits below run on game time, so the time scale has to be above 0 or the intro would never
  // end.
  Time::timeScale = 1.f;
  Show(hudElements.GoalAnimation, true);
  co_await Seconds(levelStartPreparingTime);
  Show(hudElements.GoalAnimation, false);
  CloseMission(intro);
  // Leaves the closing animation a second before BeginPlay hides the text object.
  co_await Seconds(1.f);
  BeginPlay(intro);
}

void GameMenu::ShowMission(Text* intro) {
  if (!intro) return;
  intro->SetEnabled(true);
  // The kept intro text closed at the end of the previous level: it opens again from the start.
  if (auto* animator = intro->GetComponentInParent<Animator>()) {
    animator->SetFloat("speed", 0.f);
    if (!animator->defaultState.empty()) animator->Play(animator->defaultState);
  }
  GameConditions* rules = LevelObjects::Rules();
  const CLocTexts& texts = Localisation::Instance();
  std::string number = std::to_string(current_level + 1);
  std::string time = HudRefresh::TimeText(rules ? rules->added_levelTime : 0.f);
  if (rules && rules->isVelocityLevel)
    intro->text = Localisation::Format(texts.LevelVelocityIntro, {number, time});
  else
    intro->text =
        Localisation::Format(texts.LevelIntro, {number, time, std::to_string(rules ? rules->pointToLevelFinish : 0)});
}

void GameMenu::CloseMission(Text* intro) {
  if (!intro) return;
  if (auto* animator = intro->GetComponentInParent<Animator>()) animator->SetFloat("speed", 1.f);
  // The text no longer catches clicks meant for what lies under it while it closes.
  intro->raycastTarget = false;
}

void GameMenu::BeginPlay(Text* intro) {
  if (intro) intro->gameObject().SetActive(false);
  gameActive = true;
  GameConditions* rules = LevelObjects::Rules();
  // The level's own speed is used here, not a fixed 1; without rules it is 1.
  Time::timeScale = rules ? rules->CurrentTimeConstant : 1.f;
  // Play starts without changeDisplayState, so a menu still in MenuScreen is moved to the HUD
  // state here. Any other state is kept.
  if (CurrentMenuState == displayStates::MenuScreen) CurrentMenuState = displayStates::hudScreen;
  Scene* scene = gameObject().scene();
  current_level = GetCurrentLevel(scene ? scene->buildIndex : -1);
  if (AudioCollection* audio = LevelObjects::Sounds()) audio->playBGM("Hopscotch");
  alreadyGameBGMPlayed = true;
  alreadyMenuBGMPlayed = false;
}

bool GameMenu::NameEntryOffered() const {
  GameConditions* rules = LevelObjects::Rules();
  PlayerStats* stats = LevelObjects::Stats();
  if (!stats || (rules && rules->isNoLevelScoreSupport)) return false;
  if (current_level < 0 || current_level >= static_cast<int>(ScoresTable.size())) return true;
  const auto& list = ScoresTable[current_level];
  // The score has to equal or beat each stored one: with 50 and 80 stored, 80 is offered an entry
  // and 79 is not. An empty list lets any score through.
  return std::all_of(list.begin(), list.end(), [&](const ScoreEntry& e) { return stats->currScore >= e.score; });
}

void GameMenu::LevelCompleteContainer() {
  // Hidden first and shown again only if the score earns an entry, because ContinueLevelButton
  // takes a visible field as permission to store a name.
  Show(ObjectOf(LevelCompletedElements.TextInput), false);
  while (static_cast<int>(ScoresTable.size()) < current_level + 1) ScoresTable.emplace_back();
  if (NameEntryOffered()) Show(ObjectOf(LevelCompletedElements.TextInput), true);
  PauseAllLoops();
  CloaseAllContainers();
  changeDisplayState(displayStates::LevelCompleteScreen);
  PlayerStats* stats = LevelObjects::Stats();
  if (LevelCompletedElements.Points) LevelCompletedElements.Points->text = std::to_string(stats ? stats->currScore : 0);
  PlayMenuSound("XYLO_UP");
  if (FireworksLevelFinishStatic* fireworks = FireworksLevelFinishStatic::StaticInstance.get())
    fireworks->InitFireworks();
  AdvanceProgress();
}

void GameMenu::AdvanceProgress() {
  // Replaying an old level leaves progress alone. With 20 levels, winning index 19 moves
  // levelReached from 19 to 20, and the limit is levelCount + 1, here 21.
  if (!isStartedOldLevel) levelReached = std::min(levelReached + 1, levelCount + 1);
  PlayerPrefsHook::SetInt("levelReached", levelReached);
}

void GameMenu::ContinueLevelButton() {
  InputField* input = LevelCompletedElements.TextInput.get();
  bool inputShown = input && input->gameObject().activeInHierarchy();
  // A name needs at least three characters, counted as characters and not as bytes. With a shorter
  // one no score is stored, but the player still moves on.
  if (inputShown && CharacterCount(input->text) > 2) {
    while (static_cast<int>(ScoresTable.size()) < current_level + 1) ScoresTable.emplace_back();
    PlayerStats* stats = LevelObjects::Stats();
    ScoresTable[current_level].push_back({input->text, stats ? stats->currScore : 0});
    PlayerPrefsHook::SetString("LevelScores", SerializationClass::Save(ScoresTable));
  } else {
    Show(ObjectOf(LevelCompletedElements.TextInput), false);
  }
  PlayerPrefsHook::Save();
  PlayerPrefsHook::Save();
  // Goes to the next level to win, not to the one after the level just played: with levelReached
  // 5, finishing a replay of index 2 loads index 5. Once every level is won, the closing screen
  // follows only the last level, and other replays end in the main menu.
  if (levelReached < levelCount)
    ChangeLevel(levelReached);
  else if (current_level == levelCount - 1)
    GameEndContainer();  // the last level was just won: the player has seen the whole game
  else
    MenuContainer();
}

void GameMenu::GameEndContainer() {
  PauseAllLoops();
  CloaseAllContainers();
  changeDisplayState(displayStates::GameEndScreen);
  PlayMenuSound("XYLO_UP");
}

void GameMenu::GameEndToMenu() {
  // The start scene shows the main menu as it does at launch, rather than over the last level.
  OneStartShowMenu = true;
  Engine::Get().RequestLoad(0);
}

void GameMenu::GameOverContainer(bool timeCondition) {
  // True swaps the game over screen for the continue offer; false shows the screen with the score
  // reached and the points the level asked for.
  if (timeCondition) {
    ContinueAdsContainer(true);
    return;
  }
  PauseAllLoops();
  CloaseAllContainers();
  changeDisplayState(displayStates::GameOverScreen);
  PlayerStats* stats = LevelObjects::Stats();
  GameConditions* rules = LevelObjects::Rules();
  ShowGameOverReason(Localisation::Format(
      Localisation::Instance().LostByTime,
      {std::to_string(stats ? stats->currScore : 0), std::to_string(rules ? rules->pointToLevelFinish : 0)}));
}

void GameMenu::ShowGameOverReason(const std::string& reason) {
  if (Text* text = GameOverReasonText.get()) text->text = reason;
}

void GameMenu::GameOverContainerHole() {
  PauseAllLoops();
  GameOverfailsCount += 1;
  PlayerPrefsHook::SetInt("GameOverFails", GameOverfailsCount);
  // The count is kept in the preferences, so losses in different levels add up. From the third on
  // the continue is offered, unless this level is already in the reward dictionary.
  if (GameOverfailsCount > kHoleLossesBeforeContinue && !IsCanLevelRewardDictionary()) {
    ContinueAdsContainer(false);
    return;
  }
  PlayerPrefsHook::Save();
  CloaseAllContainers();
  changeDisplayState(displayStates::GameOverScreen);
  ShowGameOverReason(Localisation::Instance().LostByHole);
}

void GameMenu::ContinueAdsContainer(bool timeCondition) {
  // With the time-out option off, a loss by a hole is offered the continue once per level and run.
  if (!timeCondition && !allow_TimeAdsRetry && !IsCanLevelRewardDictionary())
    LevelsRewardDictionary[current_level] = true;
  CloaseAllContainers();
  changeDisplayState(displayStates::ContinueAdsScreen);
  Ref<GameMenu> self(this);
  // Both buttons are found by tag and bound again at each offer: the container outlives the menu,
  // and what the second button does depends on the kind of loss.
  SetButtonAction(GameObject::FindWithTag("RestartAdsBtn"), [self] {
    if (self) self->GameOverContainer();
  });
  SetButtonAction(GameObject::FindWithTag("SeeAdsBtn"), [self, timeCondition] {
    if (!self) return;
    if (timeCondition)
      self->ContinueGameOverTime();
    else
      self->ContinueGameOver();
  });
}

void GameMenu::ContinueGameOver() {
  // Marks the continue as used, so the next loss by a hole in this level during the same run goes
  // straight to game over. An existing entry is left as it is.
  LevelsRewardDictionary.try_emplace(current_level, true);
  RequestRewardVideo();
  if (GameManager* gm = LevelObjects::Driver()) gm->IsGameEnded = false;
  CloaseAllContainers();
  changeDisplayState(displayStates::hudScreen);
}

void GameMenu::ContinueGameOverTime() {
  LevelsRewardDictionary.try_emplace(current_level, true);
  RequestRewardVideo();
  GameConditions* rules = LevelObjects::Rules();
  // Coming back after a time-out needs time to play with, so half the level's time is given: a
  // level of 60 starts again with 30.
  if (PlayerStats* stats = LevelObjects::Stats(); stats && rules) stats->time = rules->added_levelTime / 2.f;
  if (GameManager* gm = LevelObjects::Driver()) gm->IsGameEnded = false;
  CloaseAllContainers();
  changeDisplayState(displayStates::hudScreen);
}

// True means that the continue has been used up for the current level, not that one is still
// available.
bool GameMenu::IsCanLevelRewardDictionary() const { return LevelsRewardDictionary.contains(current_level); }

// --- pause, options, exit ---

void GameMenu::PauseContainer() {
  PlayerPrefsHook::Save();
  PauseAllLoops();
  GamePauseContainer* pause = gamePausedContainerObjStatic.get();
  // Without a registered pause container the state does not change and play goes on; the
  // preferences have been saved and the loops paused by then.
  if (!pause) return;
  CloaseAllContainers();
  changeDisplayState(displayStates::GamePausedScreen);
  PlayerStats* stats = LevelObjects::Stats();
  // The level can be ended from the pause screen only once the player's stats say it may finish.
  Show(ObjectOf(pause->CompleteButton), stats && stats->CanLevelFinish());
}

void GameMenu::OptionsContainer() {
  CloaseAllContainers();
  changeDisplayState(displayStates::OptionsScreen);
  if (MenuOptions.ToggleAllowTimeAds) MenuOptions.ToggleAllowTimeAds->SetIsOnWithoutNotify(allow_TimeAdsRetry);
  ResetFullScreenToggle();
}

void GameMenu::ResetFullScreenToggle() {
  if (MenuOptions.ToggleFullScreen) MenuOptions.ToggleFullScreen->SetIsOnWithoutNotify(Screen::fullScreen);
}

void GameMenu::SetFullScreen(bool on) {
  Screen::fullScreen = on;
  // Reads the state back from Screen, so the toggle shows the mode in force and not merely the one
  // asked for.
  ResetFullScreenToggle();
}

void GameMenu::ResetProgressAsk() { Show(MenuOptions.ResetConfirm, true); }

void GameMenu::ResetProgressCancel() { Show(MenuOptions.ResetConfirm, false); }

void GameMenu::ResetProgress() {
  // Progress and scores are cleared before the loop below, because ShowLevelProgress reads both to
  // redraw the badges.
  levelReached = 0;
  ScoresTable.clear();
  PlayerPrefsHook::SetInt("levelReached", 0);
  PlayerPrefsHook::SetString("LevelScores", "Empty");
  PlayerPrefsHook::Save();
  for (std::size_t i = 0; i < LevelSelectElements.levelButtons.size(); ++i)
    if (Button* button = LevelSelectElements.levelButtons[i].get()) {
      button->interactable = i == 0;
      ShowLevelProgress(*button, static_cast<int>(i));
    }
  // The running level may change its standing: after a reset only index 0 is the next to win, so
  // winning any other level no longer moves progress on.
  isStartedOldLevel = levelReached != current_level;
  Show(MenuOptions.ResetConfirm, false);
  Log::Info("Progress reset");
}

bool GameMenu::CloseDialog() {
  bool closed = false;
  auto close = [&closed](GameObject* dialog) {
    // Tests the dialog's own flag, so one under a hidden screen is closed and counted too. All
    // dialogs are tried, and the result tells DesktopKeys::Escape whether the key press has been
    // used up.
    if (dialog && dialog->activeSelf()) {
      dialog->SetActive(false);
      closed = true;
    }
  };
  close(MenuOptions.ResetConfirm.get());
  close(LevelSelectElements.LockedNote ? &LevelSelectElements.LockedNote->gameObject() : nullptr);
  if (GamePauseContainer* pause = gamePausedContainerObjStatic.get()) close(pause->RestartConfirm.get());
  return closed;
}

void GameMenu::RestartAsk() {
  PlayerStats* stats = LevelObjects::Stats();
  GamePauseContainer* pause = gamePausedContainerObjStatic.get();
  // The question is asked only when there is a score to lose and a dialog to ask it with;
  // otherwise the level restarts at once.
  if (!stats || stats->currScore <= 0 || !pause || !pause->RestartConfirm) {
    restart();
    return;
  }
  // The question sits on the pause screen. It has to be shown after PauseContainer, which closes
  // open dialogs on its way.
  if (CurrentMenuState != displayStates::GamePausedScreen) PauseContainer();
  Show(pause->RestartConfirm, true);
}

void GameMenu::RestartConfirmClose() {
  if (GamePauseContainer* pause = gamePausedContainerObjStatic.get()) Show(pause->RestartConfirm, false);
}

void GameMenu::SetVolumeValue(float val) {
  // Save is not called here; PauseContainer and OnApplicationQuit, among others, do that later.
  PlayerPrefsHook::SetFloat("SoundVolume", val);
  if (AudioCollection* audio = LevelObjects::Sounds()) audio->SetSndVolume(val);
}

void GameMenu::SetMusicValue(float val) {
  PlayerPrefsHook::SetFloat("MusicVolume", val);
  if (AudioCollection* audio = LevelObjects::Sounds()) audio->SetMusicVolume(val);
}

void GameMenu::TooltipChange(bool val) {
  allow_toltips = val;
  PlayerPrefsHook::SetInt("Tooltips", val ? 1 : 0);
}

void GameMenu::setTimeAdsToggleVal(bool toggleval) {
  allow_TimeAdsRetry = toggleval;
  // Set without notifying, so the toggle does not call back into this method.
  if (MenuOptions.ToggleAllowTimeAds) MenuOptions.ToggleAllowTimeAds->SetIsOnWithoutNotify(toggleval);
  PlayerPrefsHook::SetInt("AllowTimeAdsRetry", toggleval ? 1 : 0);
}

namespace {
void ShowSwitch(const Ref<GameObject>& button, const Ref<GameObject>& on, const Ref<GameObject>& off, bool isOn) {
  Image* target = button ? button->GetComponent<Image>() : nullptr;
  Image* picture = isOn ? (on ? on->GetComponent<Image>() : nullptr) : (off ? off->GetComponent<Image>() : nullptr);
  // The switch borrows the sprite of the on or off picture; if either image is missing it keeps
  // its present look.
  if (target && picture) target->sprite = picture->sprite;
}
}  // namespace

void GameMenu::ToggleSnd() {
  // Flips between two fixed values, so 0.5 becomes 0 and then 0.5 again; any other positive value
  // also goes to 0 first.
  currentSndVolume = currentSndVolume > 0.f ? 0.f : 0.5f;
  ShowSwitch(MenuElements.ButSound, MenuElements.ButSoundEnabled, MenuElements.ButSoundDisabled,
             currentSndVolume > 0.f);
}

void GameMenu::ToggleMusic() {
  currentMusicVolume = currentMusicVolume > 0.f ? 0.f : 0.5f;
  ShowSwitch(MenuElements.ButMusic, MenuElements.ButMusicEnabled, MenuElements.ButMusicDisabled,
             currentMusicVolume > 0.f);
}

// Does not quit by itself; it only shows the container in the static slot, if there is one.
void GameMenu::Exit() { Show(musicNotyfyContainerObj, true); }

// --- application pause ---

void GameMenu::OnApplicationPause(bool) {
  // Focus lost and regained both count: either way the player was away.
  if (gameActive && !pausePending) StartRoutine(PauseMenuContainer());
}

void GameMenu::OnApplicationQuit() { PlayerPrefsHook::Save(); }

Routine GameMenu::PauseMenuContainer() {
  // Set before the wait, so that losing and regaining focus within the delay leads to one pause
  // and not two.
  pausePending = true;
  co_await Seconds(kDeferredPauseSeconds);
  PauseContainer();
  pausePending = false;
}

// --- HUD ---

void GameMenu::Update() {
  // Keys are read on every screen, since they also drive the menus; the HUD is refreshed only
  // during play.
  DesktopKeys::Read(*this);
  if (gameActive) RefreshHud();
}

void GameMenu::RefreshHud() {
  HudRefresh::TimeLimit(hudElements.TimeElapsedText.get());
  // The time text is updated before this test. When the kept HUD is in use the scene's own is
  // hidden, and the rest of its widgets need no work.
  if (!hudContainerObj || !hudContainerObj->activeInHierarchy()) return;
  HudRefresh::PowerArrow(hudElements.PowerBarArrow.get());
  HudRefresh::TimeArrow(hudElements.TimeArrow.get());
  HudRefresh::PowerBar(hudElements.PowerBarImage.get());
  HudRefresh::Timer(hudElements.TimerImage.get());
  HudRefresh::Coin(hudElements.CoinImage.get());
  HudRefresh::Points(hudElements.PointsText.get());
  HudRefresh::PlaneCounter(hudElements.PlaneText.get());
  HudRefresh::Electrofor(hudElements.ElectroforObject.get(), false);
}

GameObject* GameMenu::GetPlaneHudButton() const {
  HudContainerScript* hud = hudContainerScriptStatic.get();
  return hud ? ObjectOf(hud->buttonPlane) : nullptr;
}

void GameMenu::ActivatePlaneHud() {
  Button* own = hudElements.ButtonPlane.get();
  // The sound is skipped when the scene's own plane button is already visible.
  if (!own || !own->gameObject().activeInHierarchy()) PlayMenuSound("SSWEEP08");
  if (HudContainerScript* hud = hudContainerScriptStatic.get()) Show(ObjectOf(hud->buttonPlane), true);
  PlaneObj::ResetActivationPlaneCounter();
}

namespace {
void SetBigArrow(bool on) {
  GameObject* arrow = GameObject::FindWithTag("BigArrow");
  if (!arrow) return;
  // Only the components are switched and the object stays active, so it can be found by its tag
  // again when turbo ends.
  if (auto* sprite = arrow->GetComponent<SpriteRenderer>()) sprite->SetEnabled(on);
  if (auto* animator = arrow->GetComponent<Animator>()) animator->SetEnabled(on);
}
}  // namespace

void GameMenu::HudTurboMouseDown() {
  GameConditions* rules = LevelObjects::Rules();
  // Turbo starts only from the level's normal speed, so a press does nothing while the game is
  // frozen or already fast.
  if (!rules || !gameActive || !Mathf::Approximately(Time::timeScale, rules->CurrentTimeConstant)) return;
  SetBigArrow(true);
  Time::timeScale = rules->turboTimeScaledComputed;
}

void GameMenu::HudTurboMouseUp() {
  GameConditions* rules = LevelObjects::Rules();
  Time::timeScale = rules ? rules->CurrentTimeConstant : 1.f;
  SetBigArrow(false);
}

void GameMenu::HudInfinitySetup() {
  if (GameManager* gm = LevelObjects::Driver()) gm->doBallInfinity();
}

void GameMenu::OnDestroy() { onOtherActionCancel.Unsubscribe(listenerId_); }

// --- reflection ---

void GameMenu::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("hudContainerObj", hudContainerObj);
  r.Field("MenuContainerObj", MenuContainerObj);
  r.Field("ScoreContainerObj", ScoreContainerObj);
  r.Field("GameOverContainerObj", GameOverContainerObj);
  r.Field("LevelCompleteContainerObj", LevelCompleteContainerObj);
  r.Field("LevelSelectContainerObj", LevelSelectContainerObj);
  r.Field("OptionsContainerObj", OptionsContainerObj);
  r.Field("CreditsContainerObj", CreditsContainerObj);
  r.Field("GameEndContainerObj", GameEndContainerObj);
  r.Field("GameOverReasonText", GameOverReasonText);
  r.Field("GamePausedContainerObj", GamePausedContainerObj);
  r.Field("GameRectContainerObj", GameRectContainerObj);
  r.Field("DebugContainerObj", DebugContainerObj);
  r.Field("hudElements", hudElements);
  r.Field("MenuElements", MenuElements);
  r.Field("MenuOptions", MenuOptions);
  r.Field("ScoreElements", ScoreElements);
  r.Field("LevelSelectElements", LevelSelectElements);
  r.Field("LevelCompletedElements", LevelCompletedElements);
  r.Field("LevelListTemplate", LevelListTemplate);
  r.Field("levelStartPreparingTime", levelStartPreparingTime);
  r.State("CurrentMenuState", CurrentMenuState);
  r.State("PrevMenuState", PrevMenuState);
  r.State("gameActive", gameActive);
  r.State("pausePending", pausePending);
  r.State("ClickBtnList", ClickBtnList);
  r.State("currentSndVolume", currentSndVolume);
  r.State("currentMusicVolume", currentMusicVolume);
  r.State("allow_toltips", allow_toltips);
  r.State("allow_TimeAdsRetry", allow_TimeAdsRetry);
  r.State("levelReached", levelReached);
  r.State("current_level", current_level);
  r.State("levelCount", levelCount);
  r.State("SelectedLevel", SelectedLevel);
  r.State("isStartedOldLevel", isStartedOldLevel);
  r.State("ScoresTable", ScoresTable);
  r.State("alreadyGameBGMPlayed", alreadyGameBGMPlayed);
  r.State("alreadyMenuBGMPlayed", alreadyMenuBGMPlayed);
  // Most properties here have an empty setter and are read-only from outside; Allow_TimeAdsRetry
  // is the exception and writes its member.
  r.Property<bool>(
      "GameActive", [this] { return gameActive; }, [](bool) {});
  r.Property<bool>(
      "Allow_TimeAdsRetry", [this] { return allow_TimeAdsRetry; }, [this](bool v) { allow_TimeAdsRetry = v; });
  r.Property<bool>(
      "TooltipsAllowed", [this] { return allow_toltips; }, [](bool) {});
  r.Property<float>(
      "CurrentSndVolume", [this] { return currentSndVolume; }, [](float) {});
  r.Property<float>(
      "CurrentMusicVolume", [this] { return currentMusicVolume; }, [](float) {});
  r.Property<std::vector<int>>(
      "LevelsDictionary",
      [this] {
        std::vector<int> scenes;  // by level index; -1 where a level has no scene
        for (const auto& [level, scene] : LevelsDictionary) {
          if (level >= static_cast<int>(scenes.size())) scenes.resize(static_cast<std::size_t>(level) + 1, -1);
          scenes[static_cast<std::size_t>(level)] = scene;
        }
        return scenes;
      },
      [](std::vector<int>) {});
  r.Property<int>(
      "LevelReached", [this] { return levelReached; }, [](int) {});
  r.Property<int>(
      "Current_level", [this] { return current_level; }, [](int) {});
}

void GameMenu::Describe(ClassBuilder& t) {
  using M = GameMenu;
  // The two GameOverContainer overloads share a name, so each needs a cast to say which address is
  // meant. NULL is a macro in C++, so the method behind that name is called NULL_.
  t.Method("changeDisplayState", &M::changeDisplayState)
      .Method("changeGameState", &M::changeGameState)
      .Method("CloaseAllContainers", &M::CloaseAllContainers)
      .Method("HudContainer", &M::HudContainer)
      .Method("BigToolTipContainer", &M::BigToolTipContainer)
      .Method("CloseBigToolTipContainer", &M::CloseBigToolTipContainer)
      .Method("BackKey", &M::BackKey)
      .Method("NULL", &M::NULL_)
      .Method("MenuContainer", &M::MenuContainer)
      .Method("LevelSelectContainer", &M::LevelSelectContainer)
      .Method("LevelSelectScoreContainer", &M::LevelSelectScoreContainer)
      .Method("LoadLevelStr", &M::LoadLevelStr)
      .Method("ShowScoreList", &M::ShowScoreList)
      .Method("ScoreContainer", &M::ScoreContainer)
      .Method("CreditsContainer", &M::CreditsContainer)
      .Method("ChangeLevel", &M::ChangeLevel)
      .Method("restart", &M::restart)
      .Method("ComputeLvlsDict", &M::ComputeLvlsDict)
      .Method("GetCurrentLevel", &M::GetCurrentLevel)
      .Method("LevelCompleteContainer", &M::LevelCompleteContainer)
      .Method("ContinueLevelButton", &M::ContinueLevelButton)
      .Method("GameOverContainer", static_cast<void (M::*)(bool)>(&M::GameOverContainer))
      .Method("GameOverContainer", static_cast<void (M::*)()>(&M::GameOverContainer))
      .Method("GameOverContainerHole", &M::GameOverContainerHole)
      .Method("ContinueAdsContainer", &M::ContinueAdsContainer)
      .Method("ContinueGameOver", &M::ContinueGameOver)
      .Method("ContinueGameOverTime", &M::ContinueGameOverTime)
      .Method("IsCanLevelRewardDictionary", &M::IsCanLevelRewardDictionary)
      .Method("PauseContainer", &M::PauseContainer)
      .Method("CompleteLevelButton", &M::CompleteLevelButton)
      .Method("OptionsContainer", &M::OptionsContainer)
      .Method("SetVolumeValue", &M::SetVolumeValue)
      .Method("SetMusicValue", &M::SetMusicValue)
      .Method("TooltipChange", &M::TooltipChange)
      .Method("setTimeAdsToggleVal", &M::setTimeAdsToggleVal)
      .Method("ToggleSnd", &M::ToggleSnd)
      .Method("ToggleMusic", &M::ToggleMusic)
      .Method("Exit", &M::Exit)
      .Method("SetFullScreen", &M::SetFullScreen)
      .Method("ResetProgressAsk", &M::ResetProgressAsk)
      .Method("ResetProgress", &M::ResetProgress)
      .Method("ResetProgressCancel", &M::ResetProgressCancel)
      .Method("CloseDialog", &M::CloseDialog)
      .Method("RestartAsk", &M::RestartAsk)
      .Method("RestartConfirmClose", &M::RestartConfirmClose)
      .Method("GameEndContainer", &M::GameEndContainer)
      .Method("GameEndToMenu", &M::GameEndToMenu)
      .Method("ActivatePlaneHud", &M::ActivatePlaneHud)
      .Method("HudTurboMouseDown", &M::HudTurboMouseDown)
      .Method("HudTurboMouseUp", &M::HudTurboMouseUp)
      .Method("HudInfinitySetup", &M::HudInfinitySetup)
      .Method("MenuElementsPrepare", &M::MenuElementsPrepare)
      .Static("GameOverfailsCount", &M::GameOverfailsCount)
      .Static("OneStartShowMenu", &M::OneStartShowMenu)
      .Static("continueContainerObj", &M::continueContainerObj)
      .Static("musicNotyfyContainerObj", &M::musicNotyfyContainerObj)
      .Static("TurnTooltipStatic", &M::TurnTooltipStatic)
      .StaticProperty<Ref<GameMenu>>(
          "instance", [] { return Ref<GameMenu>(GameMenu::instance()); }, [](const Ref<GameMenu>&) {})
      .StaticProperty<Ref<HudContainerScript>>(
          "HudContainerScriptStatic", [] { return hudContainerScriptStatic; }, [](const Ref<HudContainerScript>&) {})
      .StaticProperty<Ref<BigTooltipContainerScript>>(
          "BigTooltipContainerObjStatic", [] { return bigTooltipContainerObjStatic; },
          [](const Ref<BigTooltipContainerScript>&) {})
      .StaticProperty<Ref<GamePauseContainer>>(
          "GamePausedContainerObjStatic", [] { return gamePausedContainerObjStatic; },
          [](const Ref<GamePauseContainer>&) {})
      .StaticProperty<Ref<GameObject>>(
          "ContinueContainerObj", [] { return continueContainerObj; }, [](const Ref<GameObject>&) {})
      .StaticProperty<Ref<GameObject>>(
          "MusicNotyfyContainerObj", [] { return musicNotyfyContainerObj; }, [](const Ref<GameObject>&) {})
      .Summary("The menu state machine: screens, the play switch and time scale, level list, progress and scores.");
}
