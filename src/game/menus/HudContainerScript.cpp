/*
 * Refreshes the in-level display on every update and passes the HUD buttons' presses on to
 * whatever menu, plane or snails object exists at that moment. The component outlives the scene,
 * while the objects it serves belong to a level, so it stores no pointer to them and looks each
 * one up per call; a press that finds none does nothing. Awake settles which copy holds the slot
 * in GameMenu, and Update then hands the widgets one by one to the HudRefresh helpers and decides
 * itself only about the finish button.
 */
#include "game/menus/HudContainerScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/hazards/PlayerManipulatedSnails.h"
#include "game/level/GameManager.h"
#include "game/level/LevelObjects.h"
#include "game/level/PlayerStats.h"
#include "game/mechanisms/PlaneObj.h"
#include "game/menus/ContainerSlot.h"
#include "game/menus/GameMenu.h"
#include "game/menus/HudRefresh.h"

HOLESHOT_COMPONENT(HudContainerScript);

namespace {
// Turns an unset image into a null object pointer, so that the arrows can be passed on without
// dereferencing an empty reference.
GameObject* ImageObject(const Ref<Image>& image) { return image ? &image->gameObject() : nullptr; }

void Hide(const Ref<Button>& button) {
  if (button) button->gameObject().SetActive(false);
}
}  // namespace

// There is a third case besides the two branches: when the claim fails but the slot already holds
// this very component, nothing changes and the HUD stays visible.
void HudContainerScript::Awake() {
  // Unlike the other kept containers, the HUD stays as the scene made it when it registers. A later
  // copy hides itself: two HUDs would overlap, and the state machine only hides the kept one.
  if (ContainerSlot::Claim(GameMenu::hudContainerScriptStatic, *this, gameObject()))
    InitStaticInterfaceCallbacks();
  else if (GameMenu::hudContainerScriptStatic.get() != this)
    gameObject().SetActive(false);
}

void HudContainerScript::Update() {
  ShowFinishButton();
  HudRefresh::TimeLimit(TimeElapsedText.get());
  HudRefresh::PowerBar(PowerBarImage.get());
  HudRefresh::Timer(TimerImage.get());
  HudRefresh::Coin(CoinImage.get());
  HudRefresh::Points(PointsText.get());
  HudRefresh::PlaneCounter(PlaneText.get());
  HudRefresh::PowerArrow(ImageObject(powerBarArrow));
  HudRefresh::TimeArrow(ImageObject(timeArrow));
  HudRefresh::Electrofor(ElectroforObject.get(), true);
}

// The menu is fetched anew for each press because there is one per game scene; a pointer kept from
// an earlier scene would be stale.
void HudContainerScript::HudTurboMouseDown() {
  if (GameMenu* menu = GameMenu::instance()) menu->HudTurboMouseDown();
}

void HudContainerScript::HudTurboMouseUp() {
  if (GameMenu* menu = GameMenu::instance()) menu->HudTurboMouseUp();
}

void HudContainerScript::HudButPause() {
  if (GameMenu* menu = GameMenu::instance()) menu->PauseContainer();
}

// The points target is not checked again here. ShowFinishButton keeps the button hidden until the
// level can be finished, so another caller has to make sure of that itself.
void HudContainerScript::HudButFinish() {
  if (GameMenu* menu = GameMenu::instance()) menu->CompleteLevelButton();
}

void HudContainerScript::ShowFinishButton() {
  if (!FinishButton) return;
  GameMenu* menu = GameMenu::instance();
  PlayerStats* stats = LevelObjects::Stats();
  GameManager* driver = LevelObjects::Driver();
  // Without a menu or player stats the answer is false, but a missing driver counts as a level
  // that has not ended. For example, with gameActive and CanLevelFinish() both true, the button
  // shows when there is no driver or IsGameEnded is false, and goes away on the next update after
  // IsGameEnded turns true.
  bool finishable = menu && menu->gameActive && stats && stats->CanLevelFinish() && !(driver && driver->IsGameEnded);
  // SetActive is called only when the state differs, not on every update.
  if (FinishButton->gameObject().activeSelf() != finishable) FinishButton->gameObject().SetActive(finishable);
}

// The slider's value goes to the plane unchanged, with no clamping here; without a plane in the
// level it is dropped.
void HudContainerScript::ChangePlaneSliderVal(float val) {
  if (PlaneObj* plane = PlaneObj::LevelPlaneInstance()) plane->ChangeSideOffset(val);
}

void HudContainerScript::ActivatePlaneBySlider() {
  if (PlaneObj* plane = PlaneObj::LevelPlaneInstance()) plane->ActivateBySlider();
}

// Asks the plane for its activation button rather than activating it directly, unlike the slider
// variant above.
void HudContainerScript::ActivatePlaneByButton() {
  if (PlaneObj* plane = PlaneObj::LevelPlaneInstance()) plane->ShowActivationButton();
}

void HudContainerScript::ActivateManipulatedBall() {
  if (PlayerManipulatedSnails* snails = PlayerManipulatedSnails::instance()) snails->ActivatePlaceObject();
}

// Awake runs this only for the copy that claims the slot, so a later scene load does not hide the
// two buttons again through that path. Either button may be unset.
void HudContainerScript::InitStaticInterfaceCallbacks() {
  Hide(buttonPlane);
  Hide(buttonBallPlace);
}

void HudContainerScript::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("TimeElapsedText", TimeElapsedText);
  r.Field("PowerBarImage", PowerBarImage);
  r.Field("powerBarArrow", powerBarArrow);
  r.Field("timeArrow", timeArrow);
  r.Field("TimerImage", TimerImage);
  r.Field("CoinImage", CoinImage);
  r.Field("buttonPlane", buttonPlane);
  r.Field("buttonBallPlace", buttonBallPlace);
  r.Field("ButtonTimeShift", ButtonTimeShift);
  r.Field("ButtonInfinityBall", ButtonInfinityBall);
  r.Field("PauseButton", PauseButton);
  r.Field("FinishButton", FinishButton);
  r.Field("sliderPlane", sliderPlane);
  r.Field("PointsText", PointsText);
  r.Field("missionIntroductionText", missionIntroductionText);
  r.Field("PlaneText", PlaneText);
  r.Field("ElectroforObject", ElectroforObject);
  r.Field("handTooltipElectrofor", handTooltipElectrofor);
  // These properties differ from the fields above only in their capital first letter, as with
  // powerBarArrow and PowerBarArrow, so the exact case matters. Reading gives the field's
  // reference, while a written value is discarded.
  r.Property<Ref<Image>>(
      "PowerBarArrow", [this] { return powerBarArrow; }, [](Ref<Image>) {});
  r.Property<Ref<Image>>(
      "TimeArrow", [this] { return timeArrow; }, [](Ref<Image>) {});
  r.Property<Ref<Button>>(
      "ButtonPlane", [this] { return buttonPlane; }, [](Ref<Button>) {});
  r.Property<Ref<Button>>(
      "ButtonBallPlace", [this] { return buttonBallPlace; }, [](Ref<Button>) {});
  r.Property<Ref<Slider>>(
      "SliderPlane", [this] { return sliderPlane; }, [](Ref<Slider>) {});
  r.Property<Ref<Text>>(
      "MissionIntroductionText", [this] { return missionIntroductionText; }, [](Ref<Text>) {});
  r.Property<Ref<GameObject>>(
      "HandTooltipElectrofor", [this] { return handTooltipElectrofor; }, [](Ref<GameObject>) {});
}

void HudContainerScript::Describe(ClassBuilder& t) {
  // The HUD's widgets are bound to these operations by the designer, so a changed name here has to
  // be changed in those bindings too. ShowFinishButton is left out because Update calls it
  // directly.
  t.Method("HudTurboMouseDown", &HudContainerScript::HudTurboMouseDown)
      .Method("HudTurboMouseUp", &HudContainerScript::HudTurboMouseUp)
      .Method("HudButPause", &HudContainerScript::HudButPause)
      .Method("HudButFinish", &HudContainerScript::HudButFinish)
      .Method("ChangePlaneSliderVal", &HudContainerScript::ChangePlaneSliderVal)
      .Method("ActivatePlaneBySlider", &HudContainerScript::ActivatePlaneBySlider)
      .Method("ActivatePlaneByButton", &HudContainerScript::ActivatePlaneByButton)
      .Method("ActivateManipulatedBall", &HudContainerScript::ActivateManipulatedBall)
      .Method("InitStaticInterfaceCallbacks", &HudContainerScript::InitStaticInterfaceCallbacks)
      .Summary("The HUD kept across scene loads: score, time, power, points target and the HUD buttons.");
}
