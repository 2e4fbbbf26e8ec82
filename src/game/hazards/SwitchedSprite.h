#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class GameObject;
class SpriteRenderer;

/// Shows one picture out of a list on the object's sprite renderer, by index. Props that show a
/// position between 0 and 1 (doors, smoke, switchers) build on it.
class SwitchedSprite : public Component {
 public:
  /// Sprites whose pictures are appended to `SpriteArr` at start; empty slots are skipped.
  std::vector<Ref<SpriteRenderer>> SwitchedObj;
  /// Index of the picture shown at start.
  int NumDefSprite = 0;
  /// The pictures (sprite names): the designer's own, then one per `SwitchedObj` entry.
  std::vector<std::string> SpriteArr;
  /// The object's own sprite renderer, taken at start.
  Ref<SpriteRenderer> sr;
  /// Index now shown.
  int prevSelectSprite = 0;

  /// Number of entries in `SpriteArr`.
  int GetSpriteCount() const { return static_cast<int>(SpriteArr.size()); }
  /// Shows picture slotNum; an index outside the list logs an error and changes nothing.
  void callSwitch(int slotNum);
  /// The picture index for a position t: trunc((count - 1) * clamp01(t)); the last one only at t = 1.
  static int IndexForPosition(float t, int count);
  /// Shows the picture for a position t in [0, 1] (clamped).
  void SwitchToPosition(float t);

  void Start() override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);
};
