/*
 * Keeps a note's panel and text in step with the intro's goal display and the chosen language,
 * checking both on every update.
 */
#include "game/menus/MissionNote.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/localisation/UITextLanguageOperator.h"
#include "game/menus/GameMenu.h"

HOLESHOT_COMPONENT(MissionNote);

void MissionNote::Update() {
  GameMenu* menu = GameMenu::instance();
  GameObject* goal = menu ? menu->hudElements.GoalAnimation.get() : nullptr;
  // No menu or no goal display counts as not shown, so the panel is hidden.
  bool shown = goal && goal->activeSelf();
  // SetActive is called only when the state really changes.
  if (GameObject* panel = Panel.get(); panel && panel->activeSelf() != shown) panel->SetActive(shown);
  // Any language other than English gets the Russian note. The text is set on each update, so a
  // language switch shows at the next one.
  bool english = UITextLanguageOperator::GlobalSelectedLanguage == LanguageSelector::Language::English;
  if (Text* text = NoteText.get()) text->text = english ? English : Russian;
}

void MissionNote::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("Russian", Russian);
  r.Field("English", English);
  r.Field("Panel", Panel);
  r.Field("NoteText", NoteText);
}

void MissionNote::Describe(ClassBuilder& t) {
  t.Summary("A level's own line under its intro's mission, shown with the goal display, in the scene texts' language.");
}
