#pragma once
#include "engine/core/Component.h"

class ClassBuilder;

/// Marks a scene text for the language switches: gives it an id, unique in the run, under which
/// they record the language the text shows.
class UIElemMap final : public Component {
 public:
  /// The next id to give; 0 at launch.
  static inline int languageItemsCounter = 0;
  /// The counter at launch.
  static void ResetForNewRun() { languageItemsCounter = 0; }
  /// -1 until the component is awoken.
  int currenlLanguageItemId = -1;

  int ElemID() const { return currenlLanguageItemId; }

  void Awake() override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);
};
