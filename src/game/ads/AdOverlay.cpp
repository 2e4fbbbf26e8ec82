/*
 * Runs a timed advertisement in real seconds and reports how it ended through a callback. Start
 * pauses a running level and launches the countdown routine, while Update only animates. Running
 * out and closing early both lead to Finish, which resumes the level, reports and destroys the
 * object; OnDestroy resumes it if the overlay goes without finishing.
 */
#include "game/ads/AdOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/menus/GameMenu.h"

HOLESHOT_COMPONENT(AdOverlay);

namespace {
constexpr float kPulseSpeed = 4.f;  // radians per second
constexpr float kPulseAmount = 0.06f;
constexpr float kShadowLowest = 0.45f;  // shadow width while the ball is at its highest, a fraction
}  // namespace

void AdOverlay::Awake() {
  if (Button* button = closeButton.get()) button->onClick.AddListener([this] { Close(); });
  // Animate works from these rest values and not from the current ones, so the bounce does not
  // drift.
  if (RectTransform* b = ball.get()) ballRest_ = b->anchoredPosition;
  if (RectTransform* s = ballShadow.get()) shadowSize_ = s->sizeDelta;
}

void AdOverlay::Start() {
  HoldTheGame();
  // A length of zero or less skips the countdown loop and finishes at once as watched.
  remaining = std::max(0.f, videoSeconds);
  ShowRemaining();
  StartRoutine(Countdown());
}

void AdOverlay::Update() { Animate(); }

// Waits in steps of a second, the last one shorter: 2.5 seconds wait 1, 1 and 0.5 and show 3, 2,
// 1, 0.
Routine AdOverlay::Countdown() {
  while (remaining > 0.f) {
    float step = std::min(1.f, remaining);
    co_await RealSeconds(step);
    // Close may have reported during the wait; going on would report twice.
    if (finished_) co_return;
    remaining = std::max(0.f, remaining - step);
    ShowRemaining();
  }
  Finish(true);
}

void AdOverlay::ShowRemaining() {
  if (Text* t = countdownText.get()) t->text = std::to_string(static_cast<int>(std::ceil(remaining)));
}

void AdOverlay::Animate() {
  elapsed_ += Time::unscaledDeltaTime;
  // The lower bound keeps a zero period out of the division.
  float period = std::max(0.1f, bouncePeriod);
  float phase = std::fmod(elapsed_, period) / period;
  // A parabola: at phase 0.25 it is 4 * 0.25 * 0.75 = 0.75, which lifts the ball 135 units for a
  // bounceHeight of 180.
  float up = 4.f * phase * (1.f - phase);  // 0 on the ground, 1 at the top
  if (RectTransform* b = ball.get()) b->anchoredPosition = ballRest_ + Vec2{0.f, bounceHeight * up};
  if (RectTransform* s = ballShadow.get()) s->sizeDelta = shadowSize_ * (1.f - (1.f - kShadowLowest) * up);
  if (RectTransform* h = hole.get()) {
    float scale = 1.f + kPulseAmount * std::sin(elapsed_ * kPulseSpeed);
    h->transform().localScale = {scale, scale, 1.f};
  }
}

void AdOverlay::Close() {
  if (!finished_) Finish(false);
}

void AdOverlay::HoldTheGame() {
  // The video covers the game and takes every press: the level's clock and physics wait for it,
  // or a player who accepted a continue would lose the video's seconds of the time given back.
  GameMenu* menu = GameMenu::instance();
  // A level that is not running is not held, so the release will not start it either.
  if (!menu || !menu->gameActive) return;
  // Read before the state change, which could alter it.
  heldTimeScale_ = Time::timeScale;
  menu->changeGameState(false);
  holdingGame_ = true;
}

void AdOverlay::ReleaseTheGame() {
  if (!holdingGame_) return;
  // Cleared first, so the call from OnDestroy after Finish does nothing.
  holdingGame_ = false;
  GameMenu* menu = GameMenu::instance();
  // If another screen has come up meanwhile, the level stays stopped.
  if (!menu || menu->CurrentMenuState != displayStates::hudScreen) return;
  menu->changeGameState(true);
  Time::timeScale = heldTimeScale_;
}

void AdOverlay::OnDestroy() { ReleaseTheGame(); }

void AdOverlay::Finish(bool watchedToEnd) {
  finished_ = true;
  ReleaseTheGame();
  // Moved out so the callback outlives any change it makes to onFinished while it runs.
  auto report = std::move(onFinished);
  onFinished = nullptr;
  if (report) report(watchedToEnd);
  Destroy(&gameObject());
}

void AdOverlay::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("countdownText", countdownText);
  r.Field("closeButton", closeButton);
  r.Field("ball", ball);
  r.Field("ballShadow", ballShadow);
  r.Field("hole", hole);
  r.Field("videoSeconds", videoSeconds);
  r.Field("bounceHeight", bounceHeight);
  r.Field("bouncePeriod", bouncePeriod);
  r.State("remaining", remaining);
}

void AdOverlay::Describe(ClassBuilder& t) {
  t.Method("Close", &AdOverlay::Close)
      .Summary("The local service's house advertisement: bouncing ball, slogan, countdown and close button.");
}
