#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class GameObject;
class ManipulatedBall;

/// The big-ball placing mode of a level: the HUD's big-ball button starts it, the next press on the
/// field offers that point to a new big ball, and the ball counts until it fades away. The
/// button stops reacting once more big balls lie on the field than the level allows.
class PlayerManipulatedSnails final : public Component {
 public:
  // --- designer ---
  /// The big ball copied for each placing; an inactive object of the scene.
  Ref<ManipulatedBall> BigBallTemplate;
  /// The big-ball button whose visibility decides whether offering it plays a sound; the kept
  /// HUD's own when not set.
  Ref<GameObject> AddBigBallButton;
  /// The level offers big balls once its play begins (a level that teaches them), not only after
  /// a big-ball bonus hole.
  bool OfferedFromStart = false;

  // --- run-time ---
  /// The big ball being placed, or none.
  Ref<ManipulatedBall> NewInstancedBall;
  /// Big balls placed and not yet gone.
  std::int32_t innerBallCounter = 0;

  /// The `ManipulatedSnails` member of the level driver.
  static PlayerManipulatedSnails* instance();

  /// The big-ball button's action: starts placing, or cancels a placing in progress.
  void ActivatePlaceObject();
  /// A placed big ball has gone.
  void DicrementBalCounter();
  /// Offers the big-ball button.
  void enableBigBallPushing();

  void Start() override;
  void OnDestroy() override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 private:
  Routine PlaceObjEnumerator();
  Routine OfferWhenPlayBegins();
  void cancelPlaceObject();
  void Unsubscribe();
  void addBallCounter();
  void checkApprovedBigBallUsing();
  bool PastTheLimit() const;
  GameObject* OfferedButton() const;

  RoutineHandle placing_;
  int cancelSubscription_ = 0;
};
