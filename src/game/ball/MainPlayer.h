#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec3.h"

class Ball;
class LineRenderer;
class Rigidbody2D;
class SpriteRenderer;

/// The catapult: draws the two elastic lines and the cradle around the ball, switches its side
/// sprites between two drawing layers, switches off the start clip colliders while the ball is
/// pulled, and tells the level when a launch has happened. One per game scene.
class MainPlayer final : public Component {
 public:
  /// Run at each launch when the level has fire emitters.
  using OnPushDeactivated = std::function<void()>;

  /// The scene's catapult; set when it starts.
  static inline Ref<MainPlayer> _instance;

  // --- designer ---
  /// Left elastic line; the right one is made as a copy of it at start.
  Ref<LineRenderer> CatapultLeftLine;
  /// The cradle drawn behind the held ball.
  Ref<GameObject> CatapultSprite;
  /// Fixed ends of the elastic lines (the prongs).
  Ref<GameObject> CatapultLeftObj_POS;
  Ref<GameObject> CatapultRightObj_POS;
  /// Optional side sprites; each may have a child whose drawing layer is used after the launch.
  Ref<GameObject> CatapultLeftObj_Sprite;
  Ref<GameObject> CatapultRightObj_Sprite;
  /// Its local height sets the cradle's offset from the ball.
  Ref<GameObject> CatapultUpOffset;
  /// Optional moving ends of the elastic lines; without them the lines end at the ball's sides.
  Ref<GameObject> CatpultSpriteLeftSide;
  Ref<GameObject> CatpultSpriteRightSide;
  /// Colliders switched off while the ball is pulled, and on again after the launch.
  std::vector<Ref<GameObject>> StartClipBound;

  // --- run-time ---
  std::vector<OnPushDeactivated> onPushDeactivatedCallback;
  /// The ball in the catapult and its body.
  Ref<Ball> BallObject;
  Ref<Rigidbody2D> realball;
  /// A ball sits in the catapult; cleared once a launched ball has left it.
  bool IsAlreadyHaveBall = false;
  /// The ball's radius, world units.
  float SphereRadius = 0.2f;
  Ref<LineRenderer> CatapultRightLine;
  /// Drawing-layer ids (sorting layer positions) of the side sprites before and after a launch.
  int CatpultSpriteLeftSidePreLayerOrder = 0;
  int CatpultSpriteRightSidePreLayerOrder = 0;
  int CatpultSpriteLeftSideNewLayerOrder = 0;
  int CatpultSpriteRightSideNewLayerOrder = 0;
  /// From the midpoint of the prongs to the ball at rest.
  Vec3 CatpultDirNormalized;
  /// Offset of the cradle from the ball.
  Vec3 CalculatedBallOffset;
  /// The start clip colliders are off.
  bool isBoundDisabled = false;

  /// The scene's catapult, also before it has started; null without one.
  static MainPlayer* instance();

  /// Registers the ball in the catapult.
  void SetBallObject(Ball* BallObject_f);
  /// Redraws the lines and the cradle around the ball.
  void PositionLineDrawUpdate();
  /// Called by the ball at its release: lets the catapult go once the ball has left it.
  void DelayedStart();
  /// Switches the start clip colliders on (true) or off.
  void enableOrDisableBouds(bool operand);

  void Start() override;
  void Update() override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 private:
  bool HasSideSprites() const;
  void SetSideLayers(int left, int right);
  Vec3 BallPosition() const;
  Routine CatapultRelease();
};
