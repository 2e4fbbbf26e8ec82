#pragma once
#include <string>

class Reflector;

/// The texts the game's code writes itself (HUD label, level intro, pop-ups, credits button), in
/// Russian. Line feeds separate the intro's lines; {0}, {1}, {2} are filled in by the caller.
class CLocTexts {
 public:
  std::string Points;
  /// {0} level number, {1} time text, {2} points target.
  std::string LevelIntro;
  /// {0} level number, {1} time text.
  std::string LevelVelocityIntro;
  std::string PointsPopUp;
  std::string PauseBtnContinue;
  std::string PauseBtnComplete;
  std::string PauseBtnRestart;
  std::string PauseBtnMenu;
  std::string CreditsBtnMenu;
  /// A locked level button pressed: {0} the level to win first.
  std::string LevelLocked;
  /// Why the level was lost: {0} the score, {1} the points target.
  std::string LostByTime;
  std::string LostByHole;
  /// Title of the score list: {0} the level number.
  std::string ScoresOfLevel;

  /// The Russian texts.
  CLocTexts();
  CLocTexts(const CLocTexts&) = default;
  CLocTexts& operator=(const CLocTexts&) = default;
  virtual ~CLocTexts() = default;

  /// Fills the table's own language in; the Russian texts are in place from the constructor.
  virtual void Initalize() {}

  void Reflect(Reflector& r);
};
