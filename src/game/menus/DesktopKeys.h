#pragma once

class Ball;
class GameMenu;

/// The keys and mouse buttons a desktop player expects, read once a frame by the scene's menu:
/// Escape pauses, resumes, goes back a screen, closes a dialog or drops the shot being aimed (as
/// the right mouse button does); R restarts the level; Enter confirms the name entry; the arrow
/// keys aim and pull the ball finely and Space lets it go. A gamepad's d-pad aims, its south
/// button lets go, its start and east buttons are Escape. Full screen (F11) is the window's own.
class DesktopKeys final {
 public:
  /// Degrees per second the left and right keys turn the aim.
  static constexpr float kTurnPerSecond = 30.f;
  /// Share of the maximum pull per second the up and down keys add or take away.
  static constexpr float kPullPerSecond = 0.5f;

  static void Read(GameMenu& menu);

 private:
  static void Escape(GameMenu& menu);
  static void Restart(GameMenu& menu);
  static void Enter(GameMenu& menu);
  static void Aim(GameMenu& menu);
  /// The main menu's open language choice closes; false when it was not open.
  static bool CloseLanguageFlags(GameMenu& menu);
  /// The ball whose shot is being aimed, if any.
  static Ball* AimingBall();
};
