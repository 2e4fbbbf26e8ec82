#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class Reflector;

/// Score-list widgets: the parent of the rows and the row template (an object with a `ScoreItem`).
struct ScoreMenu final {
  Ref<GameObject> ContentParent;
  Ref<GameObject> ScoreItemTemplate;

  void Reflect(Reflector& r);
};
