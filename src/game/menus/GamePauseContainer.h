#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class Button;

/// The pause screen, kept across scene loads. Each scene's menu binds its four buttons anew.
class GamePauseContainer final : public Component {
 public:
  Ref<Button> ContinueButton;
  Ref<Button> MenuButton;
  Ref<Button> CompleteButton;
  Ref<Button> ResetButton;
  /// Asks before a restart throws the points away; hidden until asked. Its two buttons are bound
  /// by each scene's menu, like the four above.
  Ref<GameObject> RestartConfirm;
  Ref<Button> RestartYesButton;
  Ref<Button> RestartNoButton;

  /// Removes every action of the four buttons (a new scene's menu binds them again).
  void ClearButtonActions();

  void Awake() override;
  void Update() override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);
};
