#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/localisation/CLocTexts.h"
#include "game/localisation/CLocTextsEn.h"

class ClassBuilder;

/// Keeps the current table of code-written texts for the whole run. Each new Localisation
/// component fills both tables and, one frame later, points the current table at the language
/// chosen by then: a language chosen later reaches these texts with the next scene that has one.
class Localisation final : public Component {
 public:
  static inline CLocTexts LocTextsRu;
  static inline CLocTextsEn LocTextsEn;
  /// The current table; the Russian one at launch.
  static inline CLocTexts* LocPointer = &LocTextsRu;

  /// The current table, which the HUD, the intro and the pop-ups read.
  static CLocTexts& Instance() { return *LocPointer; }
  /// pattern with "{0}", "{1}", ... replaced by args; other braces stay as they are.
  static std::string Format(const std::string& pattern, const std::vector<std::string>& args);
  /// Back to the state at launch (tests).
  static void ResetForNewRun();

  void Awake() override;
  static void Describe(ClassBuilder& t);

 private:
  Routine PickTableNextFrame();
};
