#pragma once
#include <string>

class GameObject;
class Image;
class Text;

/// The HUD's per-frame refresh, one widget at a time, shared by the scene's own HUD and the
/// registered container. Each power reading advances the power bar's smoothing, so callers keep
/// their own order of calls.
class HudRefresh final {
 public:
  /// The smoothed ball power of the scene's power bar, 0..1 (0 without one).
  static float Power();
  /// The level clock over its limit (0 without a level).
  static float TimeShare();
  /// The level's time limit as time text.
  static void TimeLimit(Text* text);
  static void PowerBar(Image* image);
  static void PowerArrow(GameObject* arrow);
  static void TimeArrow(GameObject* arrow);
  static void Timer(Image* image);
  static void Coin(Image* image);
  static void Points(Text* text);
  static void PlaneCounter(Text* text);
  /// The electric-field indicator: hidden in levels without the prop; shown in the others when asked.
  static void Electrofor(GameObject* indicator, bool showWhenAllowed);
  /// m:s without leading zeros (90 s is 1:30, 65 s is 1:5).
  static std::string TimeText(float seconds);
};
