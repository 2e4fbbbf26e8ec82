/*
 * Decides the game's language and passes it on to the scene texts and tooltips. On waking, it
 * reads the stored number, falls back to the desktop's language and applies the result a frame
 * later through the same path the flag buttons use. The static number is shared with Localisation,
 * which reads it to pick its own table.
 */
#include "game/localisation/LanguageSelector.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/RunStatics.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "game/localisation/SystemLanguage.h"
#include "game/localisation/UITextLanguageOperator.h"
#include "game/progress/PlayerPrefsHook.h"
#include "game/progress/PrefsKeys.h"
#include "game/tooltips/tooltipEvent.h"

HOLESHOT_COMPONENT(LanguageSelector);
HOLESHOT_RUN_STATICS(LanguageSelector);
HOLESHOT_ENUM(LanguageSelector::Language, {{"Russian", 0}, {"English", 1}});

void LanguageSelector::ResetForNewRun() { selectedLanguageNum = -1; }

void LanguageSelector::Awake() {
  selectedLanguageNum = PlayerPrefsHook::GetInt(PrefsKeys::Language, PrefsKeys::LanguageDefault);
  // The desktop may give -1 too, as "hi_IN" does; then no language is applied and the scene texts
  // stay as they are.
  if (selectedLanguageNum == -1) selectedLanguageNum = SystemLanguage::FromEnvironment();
  StartRoutine(ApplyNextFrame());
}

Routine LanguageSelector::ApplyNextFrame() {
  // The number is already set before this wait, so a Localisation woken in the same frame finds it
  // when its own wait ends.
  co_await NextFrame();
  changeLanguage(selectedLanguageNum);
}

void LanguageSelector::changeLanguage(int numLang) {
  if (numLang == 1) changeToEnglish();
  if (numLang == 0) changeToRussian();
  // Choose only sets the preference; the store is saved here, even when the number matched no
  // language.
  PlayerPrefsHook::Save();
  ShowFlag(numLang);
}

void LanguageSelector::changeToRussian() { Choose(0); }

void LanguageSelector::changeToEnglish() { Choose(1); }

// Both languages go through here, so the static number, the preference, the scene texts and the
// tooltips change together.
void LanguageSelector::Choose(int number) {
  selectedLanguageNum = number;
  PlayerPrefsHook::SetInt(PrefsKeys::Language, number);
  UITextLanguageOperator::ChangeLanguage(number);
  tooltipEvent::changeLanguage(number);
  if (FlagsContainer) FlagsContainer->SetActive(false);
  ShowFlag(number);
}

void LanguageSelector::ShowFlagContainer() {
  if (FlagsContainer) FlagsContainer->SetActive(true);
}

void LanguageSelector::ShowFlag(int number) {
  // The language number doubles as the index into FlagImages. With -1 or a list that is too short,
  // the current sprite stays.
  if (FlagImage && number >= 0 && number < static_cast<int>(FlagImages.size())) FlagImage->sprite = FlagImages[number];
}

void LanguageSelector::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("FlagsContainer", FlagsContainer);
  r.Field("FlagImage", FlagImage);
  r.Field("FlagImages", FlagImages, FieldNames::Sprite);
}

void LanguageSelector::Describe(ClassBuilder& t) {
  t.Method("changeToRussian", &LanguageSelector::changeToRussian)
      .Method("changeToEnglish", &LanguageSelector::changeToEnglish)
      .Method("ShowFlagContainer", &LanguageSelector::ShowFlagContainer)
      .Method("changeLanguage", &LanguageSelector::changeLanguage)
      .Static("selectedLanguageNum", &selectedLanguageNum)
      .StaticProperty<int>(
          "SelectedLanguageNum", [] { return selectedLanguageNum; }, [](int n) { selectedLanguageNum = n; })
      .Summary("The language chooser: stored choice or desktop language at start, flag buttons after.");
}
