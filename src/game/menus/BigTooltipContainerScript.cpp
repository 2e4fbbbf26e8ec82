/*
 * Offers the big tutorial tooltip's container to a static slot of GameMenu, which the first one to
 * awake keeps for the whole run. Every copy hides itself on waking, whether or not it got the
 * slot, and GameMenu shows the registered one when the tooltip screen opens.
 */
#include "game/menus/BigTooltipContainerScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/TypeRegistry.h"
#include "game/menus/ContainerSlot.h"
#include "game/menus/GameMenu.h"

HOLESHOT_COMPONENT(BigTooltipContainerScript);

void BigTooltipContainerScript::Awake() {
  ContainerSlot::Claim(GameMenu::bigTooltipContainerObjStatic, *this, gameObject());
  gameObject().SetActive(false);
}

void BigTooltipContainerScript::CloseBigTooltip() {
  // Goes to the HUD whatever screen came before, unlike GameMenu::CloseBigToolTipContainer, which
  // returns to the previous state.
  if (GameMenu* menu = GameMenu::instance()) menu->HudContainer();
}

void BigTooltipContainerScript::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("bigTooltipTextRect", bigTooltipTextRect);
  // Read-only: the setter ignores what it is given.
  r.Property<Ref<GameObject>>(
      "BigTooltipTextRect", [this] { return bigTooltipTextRect; }, [](Ref<GameObject>) {});
}

void BigTooltipContainerScript::Describe(ClassBuilder& t) {
  t.Method("CloseBigTooltip", &BigTooltipContainerScript::CloseBigTooltip)
      .Summary("The big tutorial tooltip's container, kept across scene loads.");
}
