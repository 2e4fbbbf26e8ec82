#pragma once
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/localisation/LanguageSelector.h"

class ClassBuilder;
class Text;

/// A language switch, placed on a child of a scene text. Scene texts are authored in Russian;
/// this switch's own Text holds the version in its Language and is swapped into the parent's
/// Text when that language is in force; switching back restores the authored text.
class UITextLanguageOperator final : public Component {
 public:
  /// For each parent text (by its UIElemMap id), the language it shows now.
  static inline std::map<int, LanguageSelector::Language> UpdateLanguageMap;
  /// The language in force; Russian at launch.
  static inline LanguageSelector::Language GlobalSelectedLanguage = LanguageSelector::Language::Russian;
  /// The number last passed to ChangeLanguage; 0 at launch.
  static inline int selectedLangNum = 0;
  /// A language change is pending / its pass runs this frame and the next.
  static inline bool NeedRefeshUIItems = false;
  static inline bool ItemsWillRefeshed = false;

  /// The language of this switch's replacement text (designer-set).
  LanguageSelector::Language Language = LanguageSelector::Language::Russian;
  /// Logs "Triggered item!" at each swap (designer-set).
  bool Trigger = false;
  Ref<Text> ReplaceText;
  Ref<Text> TargetTextItem;
  /// The parent's text as authored, kept while another language is shown.
  std::string TargetTextContentCopy;
  LanguageSelector::Language PrevLanguage = LanguageSelector::Language::Russian;
  /// Forces a swap in the next Update.
  bool RefeshText = false;

  /// Sets the language of the scene texts: 0 Russian, 1 English; other numbers change nothing.
  static void ChangeLanguage(int num);
  /// Back to the state at launch (tests).
  static void ResetForNewRun();

  void Awake() override;
  void Update() override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 private:
  bool IsStale(GameObject* parent);
  void Swap(GameObject* parent);
  void StartChangePass();
  Routine ArmNextFrame();
  Routine EndPassNextFrame();
};
