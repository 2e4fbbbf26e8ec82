#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class GameObject;
class SpriteRenderer;

/// The coin of a hole container: the hole's tint and gold blink go to the coin's sprite.
class CoinContainer final : public Component {
 public:
  /// The coin object (designer); its first child carries the coin sprite.
  Ref<GameObject> holeCoin;

  /// The sprite of the first child of `holeCoin`, or null.
  SpriteRenderer* CoinSprite() const;

  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);
};
