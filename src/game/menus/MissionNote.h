#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class GameObject;
class Text;

/// A level's own line under the mission of its intro: what this level asks beyond the time and the
/// points target (a rule of its props, say). Its panel is shown while the intro's goal display is,
/// with the text in the language of the scene texts.
class MissionNote final : public Component {
 public:
  /// The note in Russian and in English (designer).
  std::string Russian;
  std::string English;
  /// The panel shown with the intro, and the text widget in it (designer).
  Ref<GameObject> Panel;
  Ref<Text> NoteText;

  void Update() override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);
};
