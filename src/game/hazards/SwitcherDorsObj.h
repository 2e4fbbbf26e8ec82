#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class DoorsForSwitcher;
class SwitchedSprite;

/// A trigger area that flips its door between open and closed each time the player's ball rolls
/// into it; a row of arrows runs from it to its door at the start and whenever it works.
class SwitcherDorsObj final : public Component {
 public:
  using OnSwittchActionSignal = std::function<void()>;

  Ref<DoorsForSwitcher> targetDoors;
  Ref<SwitchedSprite> SwSprite;
  /// Seconds of the repeat guard: the same ball entering again within it does not flip the door.
  static constexpr float RefeshTimerLength = 1.f;
  /// Fixed-step clock at which the current repeat guard ends.
  float prevUpdateTime = 0.f;
  Ref<GameObject> PrevObjectCollided;
  float AnimaState = 0.f;
  /// Per second.
  float AnimaSpeed = 0.1f;
  bool ChangeAnamaToClose = false;
  bool isAnimating = false;
  /// Flip the door once when the level starts.
  bool initalDoorState = false;
  /// The arrow row, copied at start into `MovingArrows`.
  Ref<GameObject> ArrowsTemplate;
  Ref<GameObject> MovingArrows;
  bool isArrowMoving = false;
  std::vector<OnSwittchActionSignal> OpenActionSignal;
  std::vector<OnSwittchActionSignal> CloseActionSignal;
  bool registredSignals = false;

  /// Degrees subtracted from the direction to the door to turn the arrow row.
  static constexpr float kArrowTurn = 86.211f;
  /// Passes of the arrow row, their speed (share of the way per second) and the rest after each.
  static constexpr int kArrowPasses = 3;
  static constexpr float kArrowSpeed = 3.f;
  static constexpr float kArrowRest = 0.2f;

  /// Its door is closed.
  bool DoorClosedState() const;
  /// Adds one handler to each of the two events.
  void registerDoorObj(OnSwittchActionSignal open, OnSwittchActionSignal close);

  void Start() override;
  void OnTriggerEnter2D(Collider2D& other) override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 private:
  void StartSwing();
  void ShowPicture();
  Routine OperateDoors();
  Routine HandleArrowsShow();
  static void Raise(const std::vector<OnSwittchActionSignal>& signal);

  RoutineHandle swing_;
};
