/*
 * Hands out ids from a run-wide counter, which the language switches use as keys for the texts
 * they track.
 */
#include "game/localisation/UIElemMap.h"

#include "engine/core/Reflector.h"
#include "engine/core/RunStatics.h"
#include "engine/core/TypeRegistry.h"

HOLESHOT_COMPONENT(UIElemMap);
HOLESHOT_RUN_STATICS(UIElemMap);

// The id is taken before the increment, so the first marker gets 0 and the next one 1.
void UIElemMap::Awake() { currenlLanguageItemId = languageItemsCounter++; }

void UIElemMap::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.State("currenlLanguageItemId", currenlLanguageItemId);
  // The setter ignores its value: a changed id would no longer match the recorded language.
  r.Property<int>(
      "ElemID", [this] { return currenlLanguageItemId; }, [](int) {});
}

void UIElemMap::Describe(ClassBuilder& t) {
  t.Static("languageItemsCounter", &languageItemsCounter).Summary("Marker of a scene text with its language id.");
}
