/*
 * Carries HUD templates and sprite names from one scene to the next through static slots.
 * GameMenu::Start calls CopyToStatics to fill the slots from the scene, and later RelinkTemplates
 * fills the scene's gaps from the slots. The sprite names are not linked back, since GameMenu
 * reads those straight from the slots.
 */
#include "game/menus/BaseHudMenu.h"

#include "engine/core/Reflector.h"
#include "engine/core/RunStatics.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

HOLESHOT_RUN_STATICS(BaseHudMenu);

void BaseHudMenu::CopyToStatics() {
  // Only values that are set are copied, so a scene that leaves a template empty keeps the one an
  // earlier scene stored.
  if (LevelCompletedText) LevelCompletedTextStatic = LevelCompletedText;
  if (ResetPointsText) ResetPointsTextStatic = ResetPointsText;
  if (TimeAddedText) TimeAddedTextStatic = TimeAddedText;
  if (PauseButtonEffect) PauseButtonEffectStatic = PauseButtonEffect;
  if (!HandleSlider.empty()) HandleSliderStatic = HandleSlider;
  if (!CheckBox.empty()) CheckBoxStatic = CheckBox;
}

void BaseHudMenu::RelinkTemplates() {
  // The scene's own level text goes into the slot first and therefore wins. For the other two
  // texts the slot wins over the member, so CopyToStatics must have run before; otherwise an
  // earlier scene's template would replace this scene's own.
  if (LevelCompletedText) LevelCompletedTextStatic = LevelCompletedText;
  if (LevelCompletedTextStatic) LevelCompletedText = LevelCompletedTextStatic;
  if (TimeAddedTextStatic) TimeAddedText = TimeAddedTextStatic;
  if (ResetPointsTextStatic) ResetPointsText = ResetPointsTextStatic;
}

void BaseHudMenu::ResetForNewRun() {
  LevelCompletedTextStatic = Ref<GameObject>();
  ResetPointsTextStatic = Ref<GameObject>();
  TimeAddedTextStatic = Ref<GameObject>();
  PauseButtonEffectStatic = Ref<GameObject>();
  HandleSliderStatic.clear();
  CheckBoxStatic.clear();
  // CopyToStatics does not fill this slot, but it is static like the others and has to be emptied
  // with them.
  PopupPointsStatic = Ref<GameObject>();
}

void BaseHudMenu::Reflect(Reflector& r) {
  r.Field("TimeElapsedText", TimeElapsedText);
  r.Field("PowerBarImage", PowerBarImage);
  r.Field("PowerBarArrow", PowerBarArrow);
  r.Field("TimeArrow", TimeArrow);
  r.Field("TimerImage", TimerImage);
  r.Field("CoinImage", CoinImage);
  r.Field("ButtonPlane", ButtonPlane);
  r.Field("ButtonTimeShift", ButtonTimeShift);
  r.Field("SliderPlane", SliderPlane);
  r.Field("PointsText", PointsText);
  r.Field("MissionIntroductionText", MissionIntroductionText);
  r.Field("GoalAnimation", GoalAnimation);
  r.Field("ElectroforObject", ElectroforObject);
  r.Field("GoalHolePointsCanvas", GoalHolePointsCanvas);
  r.Field("GoalHolePointsTextRect", GoalHolePointsTextRect);
  r.Field("LevelCompletedText", LevelCompletedText);
  r.Field("ResetPointsText", ResetPointsText);
  r.Field("TimeAddedText", TimeAddedText);
  r.Field("PauseButtonEffect", PauseButtonEffect);
  r.Field("PlaneText", PlaneText);
  // These two strings hold sprite names, which the extra argument tells the reflector.
  r.Field("HandleSlider", HandleSlider, FieldNames::Sprite);
  r.Field("CheckBox", CheckBox, FieldNames::Sprite);
  r.Field("HudLayout", HudLayout);
}

namespace {
const bool hudMenuRegistered = TypeRegistry::Instance().AddClass("BaseHudMenu", [](ClassBuilder& t) {
  t.Static("LevelCompletedTextStatic", &BaseHudMenu::LevelCompletedTextStatic)
      .Static("ResetPointsTextStatic", &BaseHudMenu::ResetPointsTextStatic)
      .Static("TimeAddedTextStatic", &BaseHudMenu::TimeAddedTextStatic)
      .Static("PauseButtonEffectStatic", &BaseHudMenu::PauseButtonEffectStatic)
      .Static("HandleSliderStatic", &BaseHudMenu::HandleSliderStatic)
      .Static("CheckBoxStatic", &BaseHudMenu::CheckBoxStatic)
      .Static("PopupPointsStatic", &BaseHudMenu::PopupPointsStatic)
      .Summary("The HUD's shared templates and sprites, kept for the whole run.");
});
}  // namespace
