#pragma once

class AudioCollection;
class GameConditions;
class GameManager;
class GameMenu;
class MainPlayer;
class PlayerManipulatedSnails;
class PlayerStats;
class Touchable;

/// Where the game finds the level's singletons. Each is reached the way the rules say: through
/// the scene's level driver (`GameManager::_Instance` and its members) or the class's own static
/// instance. A component woken ahead of the driver in the same scene (a ball, a hole, a menu) finds
/// them before the driver has registered: then the scene is searched for the driver, whose members
/// the scene file has set already. Only a scene without any driver is searched for the object
/// itself. Null when the level has none: the step that needs it is skipped.
class LevelObjects final {
 public:
  /// The level driver.
  static GameManager* Driver();
  /// The level's rules: `LevelConditions` of the driver.
  static GameConditions* Rules();
  /// The menu: `menuGroup` of the driver.
  static GameMenu* Menu();
  /// The level's statistics: `PlayerStats::_instance`, else `Stats` of the driver.
  static PlayerStats* Stats();
  /// The input reader: `touch` of the driver.
  static Touchable* Reader();
  /// The sound collection: `_AudioCollection` of the driver, else `AudioCollection::Instance()`.
  static AudioCollection* Sounds();
  /// The catapult: `MainPlayer::_instance`, set when it starts.
  static MainPlayer* Catapult();
  /// The big-ball placing mode: `ManipulatedSnails` of the driver.
  static PlayerManipulatedSnails* Snails();
};
