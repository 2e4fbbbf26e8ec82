#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Button;

/// The pause screen, kept across scene loads. Each scene's menu binds its four buttons anew.
class GamePauseContainer final : public Component {
 public:
  Ref<Button> ContinueButton;
  Ref<Button> MenuButton;
  Ref<Button> CompleteButton;
  Ref<Button> ResetButton;

  /// Removes every action of the four buttons (a new scene's menu binds them again).
  void ClearButtonActions();

  void Awake() override;
  void Update() override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);
};
