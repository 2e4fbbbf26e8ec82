#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"

class Ball;
class SwitchedSprite;

/// A hatch that opens and closes. An entry names its exit: a player's ball falling into the entry
/// is drawn into it while it opens, hidden, and put out of the exit's spout straight downwards,
/// faster than it went in, once the exit has opened; then both close again.
class OpeningTeleport final : public Component {
 public:
  /// The exit; set on entry teleports only.
  Ref<OpeningTeleport> TeleportToReference;
  /// The spout point: where an entry draws the ball to, where an exit puts it out.
  Ref<GameObject> TeleportPoint;
  /// On an exit: a marker shown for 2 s when its entry catches a ball.
  Ref<GameObject> TeleportBlinkBound;
  /// The exit speed over the entry speed.
  float ballMultiplyPowerCoeff = 2.f;
  /// Opening and closing speed of `AnimaState`, per second.
  float AnimaSpeed = 0.1f;
  /// The flying object of an entry, copied at set-up.
  Ref<GameObject> UfoObjectPrefab;

  /// 0 closed, 1 open.
  float AnimaState = 0.f;
  /// The hatch is closing (clear while opening).
  bool ChangeAnamaToClose = false;
  bool isAnimating = false;
  Ref<Ball> BallToOperate;
  /// The caught ball's speed, units per second.
  float PrevVelMagnitude = 0.f;
  /// On an exit: the entry whose ball it is putting out.
  Ref<OpeningTeleport> TeleportCallback;
  Ref<SwitchedSprite> SWreference;
  Ref<GameObject> UfoObject;
  /// The flying object follows this entry's current transfer.
  bool doNeedHandle = false;
  /// The flying object's eased position.
  Vec2 prevInertiaVec;

  /// Seconds the exit marker shows.
  static constexpr float kBlinkSeconds = 2.f;
  /// Seconds an opened hatch waits before closing.
  static constexpr float kOpenWait = 0.5f;

  bool isOpenedState() const { return !ChangeAnamaToClose; }
  /// Opens and closes without a ball (an exit, asked by its entry).
  void StartOpenAndClose();
  /// Puts the entry's ball out as soon as this exit is fully open or closing.
  void MoveBallToTeleportPoint();
  /// Puts this entry's caught ball out at the exit's spout, going down.
  void AddBallImpulse();
  /// The hatch picture for a state: the last look closed, the first fully open.
  static int LookFor(float state, int looks);

  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(Collider2D& other) override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 private:
  Routine OpenAndClose();
  /// Swings `AnimaState` towards open or closed, as `ChangeAnamaToClose` says.
  void Swing();
  Routine DrawIn();
  Routine ReleaseWatch();
  Routine BlinkExitMarker();
  void MoveFlyingObject();
  bool Opening() const { return isAnimating && !ChangeAnamaToClose; }
  Vec2 Position() const;
};
