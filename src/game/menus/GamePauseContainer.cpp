/*
 * Holds the pause screen's own behaviour: it registers itself in the slot kept by GameMenu, starts
 * hidden, and gives way to the HUD once play is active again. Its update polls the menu's
 * gameActive flag, so whatever resumes play need not know about this screen. The buttons get their
 * actions from each scene's menu, so ClearButtonActions has to run before that binding, not after
 * it.
 */
#include "game/menus/GamePauseContainer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "game/menus/ContainerSlot.h"
#include "game/menus/GameMenu.h"

HOLESHOT_COMPONENT(GamePauseContainer);

namespace {
// Empties both the listeners and the action list, so that nothing bound for an earlier scene fires
// beside the new binding. An unset button is skipped.
void Clear(const Ref<Button>& button) {
  if (!button) return;
  button->onClick.RemoveAllListeners();
  button->onClick.actions.clear();
}
}  // namespace

void GamePauseContainer::Awake() {
  // The result of the claim is not looked at: registered or not, the screen starts hidden.
  ContainerSlot::Claim(GameMenu::gamePausedContainerObjStatic, *this, gameObject());
  gameObject().SetActive(false);
  if (RestartConfirm) RestartConfirm->SetActive(false);
}

void GamePauseContainer::Update() {
  // Anything that makes the game active again (a tooltip closing, a continue) leaves the pause.
  GameMenu* menu = GameMenu::instance();
  if (!menu || !menu->gameActive) return;
  // Hiding has to come first: changeDisplayState shows the HUD without hiding other screens, and
  // in the reverse order the HUD just shown would be hidden again.
  menu->CloaseAllContainers();
  menu->changeDisplayState(displayStates::hudScreen);
}

void GamePauseContainer::ClearButtonActions() {
  Clear(ContinueButton);
  Clear(MenuButton);
  Clear(CompleteButton);
  Clear(ResetButton);
  Clear(RestartYesButton);
  Clear(RestartNoButton);
}

void GamePauseContainer::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("ContinueButton", ContinueButton);
  r.Field("MenuButton", MenuButton);
  r.Field("CompleteButton", CompleteButton);
  r.Field("ResetButton", ResetButton);
  r.Field("RestartConfirm", RestartConfirm);
  r.Field("RestartYesButton", RestartYesButton);
  r.Field("RestartNoButton", RestartNoButton);
  // The setters of these properties discard the value; a button is assigned through its plain
  // field name above.
  r.Property<Ref<Button>>(
      "ContinueButtonRef", [this] { return ContinueButton; }, [](Ref<Button>) {});
  r.Property<Ref<Button>>(
      "MenuButtonRef", [this] { return MenuButton; }, [](Ref<Button>) {});
  r.Property<Ref<Button>>(
      "CompleteButtonRef", [this] { return CompleteButton; }, [](Ref<Button>) {});
  r.Property<Ref<Button>>(
      "ResetButtonRef", [this] { return ResetButton; }, [](Ref<Button>) {});
}

void GamePauseContainer::Describe(ClassBuilder& t) {
  t.Method("ClearButtonActions", &GamePauseContainer::ClearButtonActions)
      .Summary("The pause screen, kept across scene loads: continue, complete, menu and restart.");
}
