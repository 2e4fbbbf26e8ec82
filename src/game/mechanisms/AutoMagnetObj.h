#pragma once
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "game/mechanisms/enCurrentState.h"

class Ball;
class BoxCollider2D;
class Camera;
class CircleCollider2D;
class PointEffector2D;
class SwitchedSprite;

/// The level's automatic magnet. When a ball reports an endless bounce it flies in from its hiding
/// place to a point near the bouncing area inside the view, charges, pulls with a point force while
/// its waves run, and flies back. Summoned by the player (the electrofor) it works at its home
/// with a much stronger pull. Its appearing can be held off (`DisableAppear`,
/// `DisableAppearByTimer`, `DisableAutoMagnet` zones).
class AutoMagnetObj final : public Component {
 public:
  /// Switched on while the magnet works.
  Ref<PointEffector2D> Point2d;
  /// Its force magnitude is set before each appearance.
  Ref<PointEffector2D> point_effector;
  /// The hiding place the magnet flies in from and back to.
  Ref<GameObject> ChildAppearObj;
  /// Charging stars, shown while preparing.
  std::vector<Ref<SwitchedSprite>> StarAnimaObjects;
  /// The wave objects and, index by index, their end poses.
  std::vector<Ref<GameObject>> SideWavesObjectStateStart;
  std::vector<Ref<GameObject>> SideWavesObjectStateEnd;
  /// Its view bounds the appear point; the scene's main camera when empty.
  Ref<Camera> MainCamera;
  /// Distance of the appear point from the bouncing area along the wall direction.
  float AppearedMagnetPosOffset = 1.f;
  /// Seconds of charging; half of it when summoned by the player.
  float prearingDelay = 2.f;
  /// Star animation speed, per second.
  float PreparedStateAnimaSpeed = 0.8f;
  /// Working time speed: the work lasts 1 / this seconds.
  float activeStateAnimaSpeed = 0.05f;
  /// Fly-in and fly-out speed, per second.
  float showStateAnimaSpeed = 0.8f;
  /// Wave cycles during one work period.
  int WorkedAnimaCuclesCount = 10;
  /// Pull strength when summoned by the player.
  float powerForcesApply = 100.f;
  /// State checks per second of physics time.
  int updateRate = 30;

  enCurrentState currentState = enCurrentState::hide;
  /// The running animation's progress, shared by all of the magnet's runs.
  float currentStateTimer = 0.f;
  /// Physics time when charging began.
  float preparingDelayTimer = 0.f;
  /// The player is summoning the magnet (set by the electrofor).
  bool requestToMagnetByUser = false;
  Ref<GameObject> BaseGroupObject;
  /// The parent's position at set-up.
  Vec2 MagnetStartScenePos;
  /// The magnet's own position at set-up: its home.
  Vec2 BasePositionFromStart;
  /// The point it flies to.
  Vec2 BasePosition;
  Ref<CircleCollider2D> Circle2D;
  Ref<BoxCollider2D> MagnetBoundsCol;
  /// The box collider's bounds at set-up.
  Bounds MagnetSourceBounds;
  float prevUpdateTimer = 0.f;

  /// Appearing is held off (used up by the next endless bounce seen while hidden).
  static inline bool disableAppear = false;
  /// The level's automatic magnet.
  static inline Ref<AutoMagnetObj> PtrMagnet;

  /// Pull of an appearance for a stuck ball.
  static constexpr float kAutoPull = 8.f;
  /// Seconds a `DisableAppearByTimer` holds appearing off.
  static constexpr float kTimedDisable = 5.f;

  /// Holds off the next appearance.
  static void DisableAppear();
  /// Holds off appearing for 5 s, when the level has an automatic magnet and nothing holds it off yet.
  static void DisableAppearByTimer();
  void SetRequestToMagnetByUser(bool on) { requestToMagnetByUser = on; }
  CircleCollider2D* GetAreaCicre() const;
  /// The point v clamped into the view (keeping the magnet's half size inside) and moved a quarter
  /// of the way up towards the view's top edge.
  Vec3 CalculateMagnetPointInViewSpace(Vec2 v) const;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);
  static void ResetForNewRun();

 private:
  void StateCheck();
  /// The steps for one qualifying ball; false ends the check at once.
  bool HandleBall(Ball& ball);
  void Appear(Ball& ball);
  float ChargingTime() const;
  float AppearancePull() const;
  Routine FlyIn();
  Routine Charging();
  Routine Work();
  Routine FlyOut();
  Routine LiftDisableLater();
  void SetWorking(bool on);
  void ShowStars(bool shown);
  void RememberWaves();
  void PoseWaves(float phase, float alpha);
  void RestoreWaves();
  Vec3 HidingPlace() const;
  void SetPosition(Vec3 p);

  std::vector<Vec3> waveStartPos_;
  std::vector<Vec3> waveStartScale_;
  RoutineHandle run_;
};
