#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class ClassBuilder;
class GameObject;
class Image;

/// The language chooser of the menu. When created it takes the stored choice, or else the
/// desktop's language, and applies it one frame later; its flag buttons call changeToRussian
/// and changeToEnglish. Language numbers: 0 Russian, 1 English, -1 not decided.
class LanguageSelector final : public Component {
 public:
  enum class Language { Russian = 0, English = 1 };

  /// The language in force for the run; -1 at launch.
  static inline int selectedLanguageNum = -1;

  /// The panel with one flag button per language.
  Ref<GameObject> FlagsContainer;
  /// Shows the flag of the current language.
  Ref<Image> FlagImage;
  /// Sprite names of the flags, by language number.
  std::vector<std::string> FlagImages;

  static int SelectedLanguageNum() { return selectedLanguageNum; }
  /// The language undecided, as at launch.
  static void ResetForNewRun();
  /// Flag buttons: choose the language, store it, switch the scene texts, hide the flag panel.
  void changeToRussian();
  void changeToEnglish();
  /// Shows the flag panel.
  void ShowFlagContainer();
  /// 1 English, 0 Russian, anything else no change; then saves the store.
  void changeLanguage(int numLang);

  void Awake() override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 private:
  void Choose(int number);
  void ShowFlag(int number);
  Routine ApplyNextFrame();
};
