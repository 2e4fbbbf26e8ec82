#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"

class Button;
class RectTransform;
class Text;

/// The full-screen house advertisement of the local advertising service: a bouncing ball, the
/// game's slogan, a countdown of the seconds left and a close button. Everything runs in real time.
/// While it is up over a level being played, the game stands still (as under the menus) and goes
/// on where it was once the video ends. Reports once, watched to the end or closed early, and then
/// removes itself.
class AdOverlay final : public Component {
 public:
  /// Shows the whole seconds left.
  Ref<Text> countdownText;
  /// Closes the video early.
  Ref<Button> closeButton;
  /// The bouncing ball, and its shadow that shrinks while the ball is up.
  Ref<RectTransform> ball;
  Ref<RectTransform> ballShadow;
  /// The hole the ball aims for; pulses gently.
  Ref<RectTransform> hole;
  /// Length of the video, seconds of real time (the service sets it before the first frame).
  float videoSeconds = 5.f;
  /// Height of a bounce in canvas units, and seconds from one landing to the next.
  float bounceHeight = 180.f;
  float bouncePeriod = 0.9f;

  /// Seconds of the video still to watch.
  float remaining = 0.f;

  /// Called once with true when the countdown has run out, false when closed early.
  std::function<void(bool watchedToEnd)> onFinished;

  /// Ends the video before its end, as the close button does.
  void Close();
  /// Whether the overlay has reported (it is removed at the end of that frame).
  bool finished() const { return finished_; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 private:
  Routine Countdown();
  void ShowRemaining();
  void Animate();
  void Finish(bool watchedToEnd);
  void HoldTheGame();
  void ReleaseTheGame();

  float elapsed_ = 0.f;
  Vec2 ballRest_;
  Vec2 shadowSize_;
  bool finished_ = false;
  bool holdingGame_ = false;
  float heldTimeScale_ = 1.f;
};
