/*
 * Swaps scene texts between their authored Russian and a replacement when the language changes.
 * ChangeLanguage only raises shared flags; the first switch to update then opens a pass, during
 * which the switches compare their last language with the one in force and swap. A map keyed by
 * the parent's marker id records what each parent shows, so a switch can also catch up outside a
 * pass. Switches under one parent share its text and its map entry.
 */
#include "game/localisation/UITextLanguageOperator.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/core/RunStatics.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/localisation/UIElemMap.h"

HOLESHOT_COMPONENT(UITextLanguageOperator);
HOLESHOT_RUN_STATICS(UITextLanguageOperator);

namespace {
using Lang = LanguageSelector::Language;
}

void UITextLanguageOperator::ChangeLanguage(int num) {
  // Choosing the current language again starts no pass, and numbers other than 0 and 1 are
  // ignored.
  if (num == selectedLangNum || (num != 0 && num != 1)) return;
  GlobalSelectedLanguage = num == 1 ? Lang::English : Lang::Russian;
  selectedLangNum = num;
  NeedRefeshUIItems = true;
  ItemsWillRefeshed = false;
}

void UITextLanguageOperator::ResetForNewRun() {
  UpdateLanguageMap.clear();
  GlobalSelectedLanguage = Lang::Russian;
  selectedLangNum = 0;
  NeedRefeshUIItems = ItemsWillRefeshed = false;
}

void UITextLanguageOperator::Awake() {
  ReplaceText = GetComponent<Text>();
  StartRoutine(ArmNextFrame());
}

Routine UITextLanguageOperator::ArmNextFrame() {
  co_await NextFrame();
  RefeshText = true;
  // Clearing the shared map drops what was recorded for earlier texts, so ids without an entry are
  // judged afresh.
  UpdateLanguageMap.clear();
}

void UITextLanguageOperator::Update() {
  // The flags are static: one switch opens the pass for the others, which then find it already
  // running.
  if (NeedRefeshUIItems && !ItemsWillRefeshed) StartChangePass();
  GameObject* parent = gameObject().parent();
  bool stale = IsStale(parent);
  // A forced refresh always swaps. Otherwise there must be a pass or a stale parent, and this
  // switch must not have handled the current language yet.
  if (!RefeshText && ((!ItemsWillRefeshed && !stale) || PrevLanguage == GlobalSelectedLanguage)) return;
  Swap(parent);
}

void UITextLanguageOperator::StartChangePass() {
  ItemsWillRefeshed = true;
  NeedRefeshUIItems = false;
  // The pass stays open past this frame because some switches may have updated before the one that
  // opened it.
  StartRoutine(EndPassNextFrame());
}

Routine UITextLanguageOperator::EndPassNextFrame() {
  co_await NextFrame();
  ItemsWillRefeshed = false;
}

bool UITextLanguageOperator::IsStale(GameObject* parent) {
  UIElemMap* map = parent ? parent->GetComponent<UIElemMap>() : nullptr;
  // The new marker is not used in this call, which returns false; a later Update finds it on the
  // parent.
  if (parent && !map) parent->AddComponent<UIElemMap>();
  if (!map) return false;
  auto it = UpdateLanguageMap.find(map->ElemID());
  if (it != UpdateLanguageMap.end()) return it->second != GlobalSelectedLanguage;
  // A text without a record is taken to show its authored Russian. Returning true lets the switch
  // act, though Update still does nothing if its PrevLanguage is already the one in force.
  UpdateLanguageMap[map->ElemID()] = Lang::Russian;
  return true;
}

void UITextLanguageOperator::Swap(GameObject* parent) {
  Text* target = parent ? parent->GetComponent<Text>() : nullptr;
  TargetTextItem = target;
  if (Trigger) Log::Info("Triggered item!");
  if (target) {
    // A switch that swaps twice in English (created while English is in force) must not take the
    // English text for the authored one, or switching back could never restore it.
    bool showsReplacement = ReplaceText && target->text == ReplaceText->text && Language == Lang::English;
    // The copy must be taken before the replacement overwrites the text. With "Меню" authored and
    // "Menu" as the replacement, English stores "Меню" and shows "Menu"; Russian later puts "Меню"
    // back.
    if (GlobalSelectedLanguage == Lang::English && !showsReplacement) TargetTextContentCopy = target->text;
    // An empty copy means nothing was saved, so the parent's text is left alone instead of being
    // blanked.
    if (GlobalSelectedLanguage == Lang::Russian && !TargetTextContentCopy.empty()) target->text = TargetTextContentCopy;
    if (Language == GlobalSelectedLanguage && ReplaceText) target->text = ReplaceText->text;
  }
  // Recorded even when this switch's Language is not the one in force, so the parent no longer
  // counts as stale.
  if (UIElemMap* map = parent ? parent->GetComponent<UIElemMap>() : nullptr)
    UpdateLanguageMap[map->ElemID()] = GlobalSelectedLanguage;
  RefeshText = false;
  // Together with the cleared RefeshText, this keeps later Updates from swapping again until the
  // language changes.
  PrevLanguage = GlobalSelectedLanguage;
}

void UITextLanguageOperator::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("Language", Language);
  r.Field("Trigger", Trigger);
  r.State("ReplaceText", ReplaceText);
  r.State("TargetTextItem", TargetTextItem);
  r.State("TargetTextContentCopy", TargetTextContentCopy);
  r.State("PrevLanguage", PrevLanguage);
  r.State("RefeshText", RefeshText);
}

namespace {
// Entries come in ascending id order, for example "0=English" and then "1=Russian".
std::vector<std::string> LanguageMapTexts() {
  std::vector<std::string> out;
  for (const auto& [id, language] : UITextLanguageOperator::UpdateLanguageMap)
    out.push_back(std::to_string(id) + "=" + (language == Lang::English ? "English" : "Russian"));
  return out;
}
}  // namespace

// UpdateLanguageMap can only be read through its property: the setter discards what it is given.
void UITextLanguageOperator::Describe(ClassBuilder& t) {
  t.StaticMethod("ChangeLanguage", &UITextLanguageOperator::ChangeLanguage)
      .StaticProperty<std::vector<std::string>>("UpdateLanguageMap", &LanguageMapTexts,
                                                [](const std::vector<std::string>&) {})
      .Static("GlobalSelectedLanguage", &GlobalSelectedLanguage)
      .Static("selectedLangNum", &selectedLangNum)
      .Static("NeedRefeshUIItems", &NeedRefeshUIItems)
      .Static("ItemsWillRefeshed", &ItemsWillRefeshed)
      .Summary("Language switch of a scene text; UpdateLanguageMap reads as \"id=Language\" texts.");
}
