#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"
#include "game/level/BonusHoleType.h"
#include "game/level/PointTargetType.h"

class Component;
class GameObject;
class Collision2D;

/// The calls the level driver, the level rules and the menu make into neighbours of the game
/// (the ball, the catapult, holes, sounds, tooltips, HUD widgets). Each slot names the
/// operation it stands for; the owner of that operation fills it in when it registers. An empty
/// slot skips the step that needs it, as a missing optional object does.
struct LevelHooks final {
  // --- ball and catapult ---
  /// `MainPlayer.IsAlreadyHaveBall` of the scene's catapult: a ball sits in it (false without one).
  static inline std::function<bool()> mainPlayerHasBall;
  /// `Ball.CheckForHasManyBalls()`: a launched ball of the scene has not ended yet.
  static inline std::function<bool()> anyBallInPlay;
  /// `Ball.nObj.CreateBall()`: activates the prepared next ball; returns its object (null without one).
  static inline std::function<GameObject*()> createNextBall;
  /// `Ball.ChangeBallPower(multipler)`: scales the maximum pull.
  static inline std::function<void(float multipler)> changeBallPower;
  /// `isPushed` of the `Ball` on this object: the ball has been launched.
  static inline std::function<bool(GameObject& ball)> isBallPushed;
  /// `VelocityMagnitude` of the `Ball` on this object, world units per second.
  static inline std::function<float(GameObject& ball)> ballVelocityMagnitude;
  /// A ball of the scene (the first `Ball` found), null without one.
  static inline std::function<GameObject*()> findBall;
  /// `Ball.RegisterCollisionAction(action)` of the ball on this object.
  static inline std::function<void(GameObject& ball, std::function<void(const Collision2D*)> action)>
      registerCollisionAction;
  /// Subscribes to `MainPlayer.onPushDeactivatedCallback` of the scene's catapult.
  static inline std::function<void(std::function<void()> callback)> subscribePushDeactivated;

  // --- the ball's 2D body ---
  /// Linear velocity of the ball's body, world units per second.
  static inline std::function<Vec2(GameObject& ball)> ballVelocity;
  static inline std::function<void(GameObject& ball, Vec2 velocity)> setBallVelocity;
  /// Linear drag of the ball's body.
  static inline std::function<float(GameObject& ball)> ballDrag;
  static inline std::function<void(GameObject& ball, float drag)> setBallDrag;
  /// `AddForce(force)` on the ball's body: a continuous force for the next physics step.
  static inline std::function<void(GameObject& ball, Vec2 force)> addBallForce;

  // --- holes ---
  /// `BaseHoleObject.TimeToAddByHole`, seconds an add-time hole gives.
  static inline std::function<float()> timeToAddByHole;
  /// `bonusType` of the hole.
  static inline std::function<BonusHoleType(Component& hole)> holeBonusType;
  /// `power_add_multipler` of the hole.
  static inline std::function<float(Component& hole)> holePowerAddMultiplier;
  /// `PointsAmount` of the hole.
  static inline std::function<int(Component& hole)> holePointsAmount;
  /// `ChangeHoleType(value)` of the hole, with the rejected-points curve's value (the hole maps it to a kind).
  static inline std::function<void(Component& hole, float value)> changeHoleType;
  /// `BaseHoleObject.DoRevertHolesToInitalState()`.
  static inline std::function<void()> revertHolesToInitialState;

  // --- other props ---
  /// `MultiBallPushDetector.DoCheckForMultiPushPossible()` of the given detector.
  static inline std::function<bool(Component& multiPush)> multiPushPossible;
  /// `PlayerManipulatedSnails.enableBigBallPushing()` of the given component.
  static inline std::function<void(Component& snails)> enableBigBallPushing;
  /// `tooltipEvent.ShowEndGameTooltip()`.
  static inline std::function<void()> showEndGameTooltip;
  /// `PlaneObj.ResetActivationPlaneCounter()`.
  static inline std::function<void()> resetActivationPlaneCounter;

  // --- sounds ---
  /// `AudioCollection.play(snd, false)`.
  static inline std::function<void(const std::string& snd)> playSound;
  /// `AudioCollection.OneTriggeredPlay(snd, triggerShortcut)`: plays only the first time the key is used.
  static inline std::function<void(const std::string& snd, const std::string& triggerShortcut)> oneTriggeredPlay;
  /// `AudioCollection.pauseAllLoop()`.
  static inline std::function<void()> pauseAllLoop;

  // --- HUD ---
  /// The HUD's `LevelCompletedText` slot (it is replaced by its pop-up copy); null without a HUD.
  static inline std::function<Ref<GameObject>*()> levelCompletedText;
  /// The HUD's `ResetPointsText` template slot; null without a HUD.
  static inline std::function<Ref<GameObject>*()> resetPointsText;
  /// The HUD's `TimeAddedText` template slot; null without a HUD.
  static inline std::function<Ref<GameObject>*()> timeAddedText;
  /// Shows the registered HUD container's `buttonBallPlace`.
  static inline std::function<void()> showBallPlaceButton;
  /// Shows the registered HUD container's `buttonPlane`.
  static inline std::function<void()> showPlaneButton;
  /// Whether `hudElements.ButtonPlane` is shown.
  static inline std::function<bool()> planeButtonShown;

  /// Empties every slot (a test's clean start).
  static void Reset();
};
