#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"

class BoxCollider2D;
class Mover_animator;
class SwitchedSprite;

/// A prop the player sets moving by touching it: a train that drives to its destination and
/// pushes what it meets, a button that starts another helper, or a piece that slides along one
/// axis. The base of snails, wagons and cars, which reuse its path motion, its animations and its
/// touch handling. Distances in world units, speeds in world units per second.
class HelperObject : public Component {
 public:
  // --- designer ---
  /// When set, this object is a button that starts the assigned helper on release.
  Ref<HelperObject> AssignedHelper;
  /// Where the object moves to; without one it has no path.
  Ref<GameObject> AssignedDestinationPoint;
  bool isTrain = false;
  /// A wagon's rail keeps the dominant axis of the start-to-destination vector (set by `Wagon`).
  bool isWagon = false;
  /// A snail mover.
  bool isEnemy = false;
  float MoveObjSpeed = 0.75f;
  /// Multiplies `MoveObjSpeed`; a swipe raises it, the return home resets it to 1.
  float AddiveMoveSpeed = 1.f;
  /// A train's steam (an object with a particle system).
  Ref<GameObject> Child1;
  /// The animation started while the object moves; defaults to the first of `AnimationUseList`.
  Ref<Mover_animator> AnimationUse;
  /// A train's animations (wheels, rods), all started and stopped together.
  std::vector<Ref<Mover_animator>> AnimationUseList;
  /// A train's touch area; it takes presses only while the train stands.
  Ref<BoxCollider2D> ClickCollider;
  /// A button's pictures: 1 pressed, 0 released.
  Ref<SwitchedSprite> SwSprite;

  // --- run-time ---
  /// The push a moving train gives a body that runs into it, newtons less one.
  float TrainAddiveSpeed = 90.f;
  /// Length of the path to move (the distance to the destination at start).
  float selectedMovePosition = 0.f;
  /// Distance moved along the path.
  float currentMovePosition = 0.f;
  /// Direction of the path; its length scales the distance.
  Vec3 DirMove;
  /// The start of the path.
  Vec3 PrevTransformVec;
  bool Started_move = false;
  /// The next move goes back towards the start.
  bool backwards_move = false;
  /// World point where the latest press began.
  Vec2 VectoTouchhelper;
  /// Fixed-step clock of the latest press, seconds.
  float TimeStartedTouch = 0.f;
  /// Path length saved by `mover_pause`.
  float Pause_val_movePos = 0.f;
  bool isTrigger = false;

  /// Seconds a helper that returns home waits at the end of its path.
  static constexpr float kReturnDelay = 2.f;

  /// Starts a move; nothing while one is running.
  virtual void KickActivateThis();
  /// Stops the running move where it is, keeping the rest of the path for `mover_play`.
  void mover_pause();
  /// Goes on with the path saved by `mover_pause`.
  void mover_play();
  /// The multiplier a swipe gives: 1 + distance / max(20 × seconds, 1).
  static float SwipeSpeed(float distance, float seconds);

  void Start() override;
  void Update() override;
  void OnMouseDown() override;
  void OnMouseUp() override;
  void OnCollisionEnter2D(Collision2D& collision) override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 protected:
  /// The operations every helper offers to the scenario runner, for the subclasses' descriptions.
  static void DescribeHelper(ClassBuilder& t);
  /// Puts the object at its point of the path (through its kinematic body, so that it pushes).
  void Place();
  /// The move along the path, forwards or (with `backwards_move`) back to the start.
  Routine MoveRoutine();
  /// Plays the object's animations while it moves.
  Routine ProcessAnimation();
  /// The pressed point of the input reader in world coordinates; the origin without a reader.
  static Vec2 TouchWorldPoint();
  static bool GameActive();
  /// Takes the press point now when the input reader has not yet seen the press (a release in the
  /// frame right after it: the finger has not moved).
  void SettlePressPoint();

 private:
  void StartAnimations();
  void StopAnimations();
  void SetSteam(bool on);
  /// Half the height of the train's solid collider, world units.
  float TrainHalfHeight() const;
  /// The input reader sees a press after the press callbacks of its frame: the point is read a frame later.
  Routine TakePressPoint();

  RoutineHandle pressPoint_;
  RoutineHandle move_;
};
