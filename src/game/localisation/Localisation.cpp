#include "game/localisation/Localisation.h"

#include "engine/core/TypeRegistry.h"
#include "game/localisation/LanguageSelector.h"

HOLESHOT_COMPONENT(Localisation);

void Localisation::ResetForNewRun() {
  LocTextsRu = CLocTexts();
  LocTextsEn = CLocTextsEn();
  LocPointer = &LocTextsRu;
}

void Localisation::Awake() {
  LocTextsRu.Initalize();
  LocTextsEn.Initalize();
  StartRoutine(PickTableNextFrame());
}

Routine Localisation::PickTableNextFrame() {
  co_await NextFrame();
  if (LanguageSelector::selectedLanguageNum == 1) LocPointer = &LocTextsEn;
  if (LanguageSelector::selectedLanguageNum == 0) LocPointer = &LocTextsRu;
}

void Localisation::Describe(ClassBuilder& t) {
  t.StaticProperty<CLocTexts>(
       "Instance", [] { return Instance(); }, [](const CLocTexts&) {})
      .Static("LocTextsRu", &LocTextsRu)
      .Static("LocTextsEn", static_cast<CLocTexts*>(&LocTextsEn))
      .StaticProperty<std::string>(
          "LocPointer", [] { return std::string(LocPointer == &LocTextsEn ? "LocTextsEn" : "LocTextsRu"); },
          [](const std::string& name) {
            if (name == "LocTextsEn") LocPointer = &LocTextsEn;
            if (name == "LocTextsRu") LocPointer = &LocTextsRu;
          })
      .Summary("The current table of code-written texts (Instance); LocPointer names it.");
}
