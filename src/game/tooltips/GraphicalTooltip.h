#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/level/PointTargetType.h"
#include "game/tooltips/ToolTipManager.h"

/// A picture beside a prop, with an optional arrow, that lights up while the player's ball is in
/// its area and its prop is in the state it explains; after three seconds of being seen in all it
/// is gone for the rest of the level.
class GraphicalTooltip final : public Component {
 public:
  using TooltipType = ToolTipManager::TooltipType;

  // --- designer ---
  TooltipType Type = TooltipType::HolePoint;
  /// The prop it belongs to (a switcher, a hole, a magnet).
  Ref<GameObject> AssignetGateObject;
  /// An extra picture (an arrow at the prop), shown with the picture.
  Ref<GameObject> Arrow;

  // --- run-time ---
  /// The player's ball is inside the area.
  bool IsBallInArea = false;
  /// Seconds the picture has been visible.
  float ShowedTime = 0.f;
  /// The assigned hole's kind at start.
  PointTargetType InitalHoleType = PointTargetType::random;

  /// Seconds of visibility after which the picture is gone for the level.
  static constexpr float kShownSeconds = 3.f;

  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(Collider2D& other) override;
  void OnTriggerExit2D(Collider2D& other) override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 private:
  void SetVisible(bool picture, bool arrow);
  bool PictureVisible() const;
  void Retire();
};
