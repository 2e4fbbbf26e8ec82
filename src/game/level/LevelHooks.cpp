/*
 * Empties the slots one by one, so that no callback set for an earlier level can be called
 * afterwards; a slot must be filled again before its step runs. A slot added later needs its own
 * line here, or it would keep its old callback through a reset.
 */
#include "game/level/LevelHooks.h"

void LevelHooks::Reset() {
  mainPlayerHasBall = nullptr;
  anyBallInPlay = nullptr;
  createNextBall = nullptr;
  changeBallPower = nullptr;
  isBallPushed = nullptr;
  ballVelocityMagnitude = nullptr;
  findBall = nullptr;
  registerCollisionAction = nullptr;
  subscribePushDeactivated = nullptr;
  ballVelocity = nullptr;
  setBallVelocity = nullptr;
  ballDrag = nullptr;
  setBallDrag = nullptr;
  addBallForce = nullptr;
  timeToAddByHole = nullptr;
  holeBonusType = nullptr;
  holePowerAddMultiplier = nullptr;
  holePointsAmount = nullptr;
  changeHoleType = nullptr;
  revertHolesToInitialState = nullptr;
  multiPushPossible = nullptr;
  enableBigBallPushing = nullptr;
  showEndGameTooltip = nullptr;
  resetActivationPlaneCounter = nullptr;
  playSound = nullptr;
  oneTriggeredPlay = nullptr;
  pauseAllLoop = nullptr;
  levelCompletedText = nullptr;
  resetPointsText = nullptr;
  timeAddedText = nullptr;
  showBallPlaceButton = nullptr;
  showPlaneButton = nullptr;
  planeButtonShown = nullptr;
}
