#pragma once
#include <string>
#include <vector>

#include "game/hazards/HelperObject.h"

class Collider2D;
class MoverPlaceHelper;
class BarrelObject;
class Rigidbody2D;
class SpriteRenderer;

/// A snail: an enemy prop that crawls left or right along its platform towards the ball's side
/// (or the side with more room) when a ball is launched or comes near its height, and crawls back
/// later; hit by the ball it hides in its shell for at least 5 s. The player may pick it up, carry
/// it and put it down inside the placing field, on a free spot at a height of its own.
class Mover_object final : public HelperObject {
 public:
  // --- designer ---
  /// The body collider; its bounds give the snail's half width and half height.
  Ref<Collider2D> rbMask;
  /// When carried, the snail keeps its x and follows the finger only up and down.
  bool MoveHorisontal = false;
  /// Template of the place test and the touch target (copied twice at set-up).
  Ref<MoverPlaceHelper> moverPlacePrefab;
  /// An icon copied onto the snail; the copy shows only once this object no longer exists.
  Ref<GameObject> DisablePlacingIcon;
  /// Seconds a refused placing waits for the place to become free before the snail goes back.
  float RevertToStartPosTimeOut = 0.5f;
  /// The appearing gates also count in the height test of placing.
  bool disablePlaceInColumns = false;

  // --- run-time ---
  /// Nearest-ball searches per second.
  int UpdateClosestBallRate = 10;
  /// Physics time of the last nearest-ball search.
  float prevUpdateTimer = 0.f;
  Ref<GameObject> BallObject;
  Ref<Rigidbody2D> BallRigidBody;
  /// Free distance to the left and to the right, world units.
  float LeftMovebound = 0.f;
  float RightMoveBound = 0.f;
  /// x at the last nearest-ball search (for facing).
  float PrevTransformMove = 0.f;
  /// The launch flag last seen.
  bool PrevPushState = false;
  /// Where the last crawl started.
  Vec3 PrevChangeTransformPos;
  /// Crawls started in a row from the same place.
  int CurrentTransformPosCounter = 0;
  /// A pause between crawls is running.
  bool delay_betwenDirChange = false;
  /// A movement decision is running.
  bool decisionRunning = false;
  /// The snail must not come out of its shell yet.
  bool SnailHidden = false;
  /// A hiding run is in progress.
  bool hiddingRunning = false;
  /// Extra hiding time, seconds; kept within 0 … 4.
  float additionalHiddingTimer = 0.f;
  bool mouseDraggingSnail = false;
  /// A press or a release is being handled (for one frame).
  bool mousseDownPlacing = false;
  bool mouseUpPlacing = false;
  /// The carried snail overlaps nothing.
  bool enableDraggingPlace = true;
  /// The carried snail is inside the placing field.
  bool enablePlacingByField = true;
  /// Where the snail was picked up.
  Vec3 initalMovingPos;
  Ref<MoverPlaceHelper> instatiatedPlaceHelper;
  Ref<MoverPlaceHelper> instatiatedSelectHelper;
  Ref<GameObject> PlacingIconInstanced;
  Ref<SpriteRenderer> Sr;
  /// Order of the sprite's sorting layer at set-up.
  int inital_sortingLayerID = 0;
  /// The scene's barrels, taken at set-up: a snail below one is drawn in front of it.
  std::vector<Ref<BarrelObject>> AllBarels;

  /// Some snail is being carried: one at a time for the whole level.
  static inline bool otherSnailMoving = false;
  /// No snail carried, as at launch.
  static void ResetForNewRun() { otherSnailMoving = false; }

  /// Extra hiding seconds never exceed this.
  static constexpr float kMaxExtraHiding = 4.f;
  /// A barrel above the snail and nearer than this draws the snail in front of it.
  static constexpr float kBarrelSortDistance = 2.5f;
  /// Seconds a hit keeps the snail in its shell at least.
  static constexpr float kHiddingSeconds = 5.f;

  /// Unless it is crawling back, a forward crawl stops where it is.
  void nullSnailMove();
  /// The pause between crawls: 1 to 5 s at random.
  void DelayPerDirChange();
  /// A hit by the ball (or the Space key): hides, or hides 2 s longer when hidden already.
  void HitByBall(bool withSound);
  /// The free distance to the nearest wall on each side (`LeftMovebound`, `RightMoveBound`).
  void Recallculate_side_bounds();
  /// Half the snail's size from its body collider's bounds; zero without one.
  Vec2 HalfSize() const;

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnMouseDown() override;
  void OnMouseUp() override;
  void OnCollisionEnter2D(Collision2D& collision) override;
  void OnTriggerEnter2D(Collider2D& other) override;
  void OnTriggerExit2D(Collider2D& other) override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 private:
  void MakeHelpers();
  void FindClosestBall();
  void Face();
  void SortAgainstBarrels();
  bool ShowsHidding() const;
  bool BallIsNear() const;
  Routine CheckSmailMoving();
  Routine DirChangePause();
  Routine SnailHiddingEnum();
  Routine DelayPerBallPush();
  Routine PressRoutine();
  Routine ReleaseRoutine();
  Routine moveSnailHorisontal();
  Routine MagnetAreaCollPrepare();
  Routine PlaceDragging();
  void PickUp();
  void PutDown();
  void SetBoxCollidersTrigger(bool trigger);
  void SetPlacefieldEnabled(bool enabled);
  bool PlaceRefused() const;
  bool HeightIsFree(float h) const;
  bool IsOwnHelper(const Collider2D& other) const;
  void FollowTouch();

  RoutineHandle hidding_;
  RoutineHandle placing_;
  std::string initialSortingLayer_;
  int initialSortingOrder_ = 0;
};
