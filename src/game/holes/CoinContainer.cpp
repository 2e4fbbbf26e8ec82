/*
 * Looks up the sprite that shows a hole's tint, going from the designer's `holeCoin` to its first
 * child.
 */
#include "game/holes/CoinContainer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"

HOLESHOT_COMPONENT(CoinContainer);

SpriteRenderer* CoinContainer::CoinSprite() const {
  GameObject* coin = holeCoin.get();
  // An unset coin and a childless one both give null, so callers must test the result.
  if (!coin || coin->children().empty()) return nullptr;
  return coin->children().front()->GetComponent<SpriteRenderer>();
}

void CoinContainer::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("holeCoin", holeCoin);
}

void CoinContainer::Describe(ClassBuilder& t) {
  t.Summary("The coin of a hole container; its first child's sprite shows the hole's tint.");
}
