#include "game/localisation/CLocTextsEn.h"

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
}
