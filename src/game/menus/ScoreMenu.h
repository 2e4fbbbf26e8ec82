#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class Reflector;
class Text;

/// Score-list widgets: the parent of the rows and the row template (an object with a `ScoreItem`).
struct ScoreMenu final {
  Ref<GameObject> ContentParent;
  Ref<GameObject> ScoreItemTemplate;
  /// The screen's title: names the level whose scores are listed.
  Ref<Text> LevelTitle;

  void Reflect(Reflector& r);
};
