/*
 * Overwrites the inherited Russian strings with English ones.
 */
#include "game/localisation/CLocTextsEn.h"

// A string added to CLocTexts also needs a line here, or it stays Russian; placeholders must keep
// the same numbers as there.
void CLocTextsEn::Initalize() {
  Points = "points";
  LevelIntro = "Level: {0}\nLevel time:\n{1}\nPoints\n{2}";
  LevelVelocityIntro = "Level: {0}\nLevel time:\n{1}";
  PointsPopUp = "Points";
  PauseBtnContinue = "Continue";
  PauseBtnComplete = "Complete level";
  PauseBtnRestart = "Restart";
  PauseBtnMenu = "Menu";
  CreditsBtnMenu = "Menu";
  LevelLocked = "Win level {0} first";
  LostByTime = "Time is up: {0} of {1} points";
  LostByHole = "The ball fell into the black game-over hole";
  ScoresOfLevel = "Level {0}";
}
