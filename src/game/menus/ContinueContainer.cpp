/*
 * Puts the first continue container of the run into GameMenu's static slot and keeps it across
 * scene loads; later copies find the slot taken and only hide themselves.
 */
#include "game/menus/ContinueContainer.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/menus/ContainerSlot.h"
#include "game/menus/GameMenu.h"

HOLESHOT_COMPONENT(ContinueContainer);

void ContinueContainer::Awake() {
  Ref<GameObject>& slot = GameMenu::continueContainerObj;
  ContainerSlot::Claim(slot, gameObject(), gameObject());
  gameObject().SetActive(false);
}

void ContinueContainer::Describe(ClassBuilder& t) {
  t.Summary("The continue offer's container, kept across scene loads.");
}
