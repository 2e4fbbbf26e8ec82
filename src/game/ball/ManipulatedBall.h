#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"

class CircleCollider2D;
class Collider2D;
class GameObject;
class Rigidbody2D;
class SpriteRenderer;

/// A big ball the player drops on the field: it follows the finger until it is placed on a free
/// spot, may be dragged to another free spot before the next launch, and fades away after its
/// life time. A slow player's ball that hits it is sped up and steered towards the nearest
/// suitable hole, another big ball or a target of the mission area the big ball lies in.
class ManipulatedBall final : public Component {
 public:
  // --- designer ---
  /// The solid collider; disabled while the ball is being placed or dragged.
  Ref<CircleCollider2D> CicreNotTriggered;
  /// The big ball's picture; hidden until placed.
  Ref<SpriteRenderer> sprite;
  /// The placing preview, green on a free spot and red on an occupied one; destroyed when placed.
  Ref<GameObject> PreviewObject;
  /// Life time after placing, seconds; 0 means 7.
  float TimerConst = 0.f;
  /// Fade speed, alpha per second.
  float AnimaSpeed = 1.2f;
  /// Search radius for holes and other big balls.
  float RadiusGroupSearch = 5.7f;
  /// Factor applied to a slow player's ball's velocity on contact.
  float ForceMultiplyByCollide = 2.25f;
  /// Speed below which the player's ball counts as slow.
  float ForceMultiplyThreshold = 2.25f;

  // --- run-time ---
  /// The trigger area overlaps another object.
  bool triggerCollided = false;
  /// The player is dragging the placed ball.
  bool startedballMove = false;
  /// Position before the drag.
  Vec3 PrevMovePositionPoint;
  bool isAnimating = false;
  /// Fade progress 0..1.
  float AnimaState = 0.f;

  /// Life time used when `TimerConst` is 0, seconds.
  static constexpr float kDefaultLife = 7.f;

  /// Puts the ball at pos when the spot is free; false leaves it following the finger.
  bool Place(Vec2 pos);
  /// Fades the ball out at once and removes it (a fire burnt it).
  void DestroyByFire();
  /// Placed: its picture is shown.
  bool IsPlaced() const;
  /// Whether the object is a big ball of the scene (the first `ManipulatedBall` on it).
  static ManipulatedBall* Of(GameObject& object);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(Collider2D& other) override;
  void OnTriggerExit2D(Collider2D& other) override;
  void OnCollisionEnter2D(Collision2D& col) override;
  void OnMouseDown() override;
  void OnMouseUp() override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 private:
  static bool Occupies(const Collider2D& other);
  bool SpotOccupied(Vec2 pos) const;
  void MoveTo(Vec2 pos);
  void ColourPreview();
  void FollowPointer();
  void Fade();
  void SteerPlayerBall(Rigidbody2D& body, Vec2 contact, Vec2 normal);
  bool SteerInMissionArea(Rigidbody2D& body);
  GameObject* OtherBigBallNear(Vec2 contact, float limit) const;
  Routine LifeTimer();
  Routine FadeAway();
  Routine DelayedSteer(Ref<Rigidbody2D> body, Ref<GameObject> target);

  RoutineHandle life_;
  /// The trigger circle that tells whether the spot is free.
  Ref<CircleCollider2D> area_;
  /// Colliders overlapping the trigger area now.
  int overlaps_ = 0;
  /// The ball has ended (faded or burnt); it is uncounted only once.
  bool ending_ = false;
  /// Placed once, and so counted by the placing mode.
  bool placed_ = false;
};
