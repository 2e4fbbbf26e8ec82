/*
 * Flies a bubble to a moving ball and then raises the ball's speed. Launch fixes the start point
 * and the pace once, while Fly aims at the ball's current position each frame until progress
 * reaches 1. Arrive then either boosts and destroys the bubble at once, or hides its sprite and
 * leaves the rest to ForceOverTime. The hidden sprite doubles as the sign that the flight is over,
 * and the routine destroys the bubble at the end.
 */
#include "game/mechanisms/PlaneBubbleItem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio/AudioCollection.h"
#include "game/ball/Ball.h"
#include "game/level/LevelObjects.h"

HOLESHOT_COMPONENT(PlaneBubbleItem);

namespace {
/// Distances below this count as already there: the flight takes no time.
constexpr float kBubbleNear = 1e-4f;

// Keeps the direction and shortens only what is too long: (6, 8) with limit 5 becomes (3, 4). The
// test for m above 0 keeps a zero vector out of the division.
Vec2 BubbleLimitLength(Vec2 v, float limit) {
  float m = v.magnitude();
  return m > limit && m > 0.f ? v * (limit / m) : v;
}

float BubbleBallRadius(const Ball& ball) {
  const auto* circle = ball.GetComponent<CircleCollider2D>();
  if (!circle) return 0.f;
  Vec3 scale = ball.transform().lossyScale();
  return circle->radius * std::max(std::abs(scale.x), std::abs(scale.y));
}
}  // namespace

void PlaneBubbleItem::Awake() { sprite = GetComponent<SpriteRenderer>(); }

void PlaneBubbleItem::Start() { Launch(); }

// Leaves started_ clear when there is no ball yet, so Update can try again. A ball 4 units away at
// 8 units per second gives a pace of 2; with MoveSpeed 0.2 that is 0.4 progress per second, a
// flight of 2.5 s. A ball slower than 1 counts as 1, or a resting one would never be reached.
void PlaneBubbleItem::Launch() {
  Ball* ball = assignedObj.get();
  if (!ball || !ball->rb) return;
  started_ = true;
  StartedPosition = transform().position();
  float distance = Vec2::Distance(StartedPosition, ball->rb->position());
  float speed = std::max(ball->rb->velocity().magnitude(), 1.f);
  AvnimaSteep = distance > kBubbleNear ? speed / distance : speed / kBubbleNear;
}

void PlaneBubbleItem::Update() {
  // A timed boost hides the sprite, so this stops the bubble from arriving again. It comes before
  // the ball test, which leaves the clean-up to ForceOverTime if the ball goes away during the
  // boost.
  if (sprite && !sprite->enabled()) return;
  Ball* ball = assignedObj.get();
  if (!ball || !ball->rb) {
    Object::Destroy(&gameObject());
    return;
  }
  if (!started_) Launch();
  Fly(*ball);
}

void PlaneBubbleItem::Fly(Ball& ball) {
  AnimaTime += Time::deltaTime * MoveSpeed * AvnimaSteep;
  float t = Mathf::Clamp(AnimaTime, 0.f, 1.f);
  Vec2 at = Vec2::Lerp(StartedPosition, ball.rb->position(), t);
  transform().SetPosition(Vec3(at.x, at.y, Mathf::LerpUnclamped(StartedPosition.z, 0.f, t)));
  // At full progress the lerp ends on the ball itself, so the radius mainly leaves room for
  // rounding.
  if (AnimaTime >= 1.f && Vec2::Distance(at, ball.rb->position()) <= BubbleBallRadius(ball)) Arrive(ball);
}

void PlaneBubbleItem::Arrive(Ball& ball) {
  if (AudioCollection* sounds = LevelObjects::Sounds()) sounds->play("phaser", false);
  if (forceDuration == 0.f)
    ImmediateBoost(ball);
  else
    TimedBoost(ball);
}

void PlaneBubbleItem::ImmediateBoost(Ball& ball) {
  if (ball.rb) ball.rb->SetVelocity(BubbleLimitLength(ball.rb->velocity() * powerMultiply, AbsoluteVelocityLimit));
  Object::Destroy(&gameObject());
}

void PlaneBubbleItem::TimedBoost(Ball& ball) {
  Ref<GameObject> burst;
  if (GameObject* emitter = SpeedBurstEmitter.get()) {
    burst = Object::Instantiate(*emitter, ball.transform().position(), 0.f, &ball.transform());
    burst->SetActive(true);
  }
  if (sprite) sprite->SetEnabled(false);
  // The starting speed comes from the ball's stored inertia values, not from its body's present
  // velocity as in ImmediateBoost.
  Vec2 boosted = BubbleLimitLength(ball.prevInertiaVec * (powerMultiply * ball.prevInertiaVal), AbsoluteVelocityLimit);
  if (ball.rb) ball.rb->SetVelocity(boosted);
  StartRoutine(ForceOverTime(burst, boosted.magnitude()));
}

Routine PlaneBubbleItem::ForceOverTime(Ref<GameObject> burst, float startSpeed) {
  const float tick = forceDuration / static_cast<float>(kBoostTicks);
  int remaining = kBoostTicks;
  float due = 0.f;
  // A tick is shorter than a frame at most durations: a frame runs every tick that has come due, so
  // the boost lasts `forceDuration` and not a hundred frames.
  while (remaining > 0) {
    co_await NextFrame();
    due += Time::deltaTime;
    // The remainder stays in due for the next frame. With a duration of 0.5 s a tick is 0.005 s,
    // so a frame of 0.017 s runs three ticks and carries 0.002 s over.
    for (; remaining > 0 && due >= tick; --remaining) {
      due -= tick;
      ForceTick(kBoostTicks, remaining, startSpeed);
    }
  }
  if (burst) Object::Destroy(burst.get());
  Object::Destroy(&gameObject());
}

// Speeds up only a ball already faster than startSpeed, by a factor between 1 and 2: from a start
// of 8, a ball at 10 gets 1.2 and aims for 12. The last two ticks do nothing, which keeps the
// curve's argument between 1 and 100 / 3.
void PlaneBubbleItem::ForceTick(int ticks, int remaining, float startSpeed) {
  Ball* ball = assignedObj.get();
  if (!ball || !ball->rb || remaining <= 2) return;
  Vec2 v = ball->rb->velocity();
  float m = v.magnitude();
  // A resting ball has no direction to speed up along.
  if (m <= 0.f) return;
  float f = 1.f + Mathf::Clamp(1.f - startSpeed / m, 0.f, 1.f);
  // The present speed is the lower bound of the limit, so a tick never slows the ball. A curve
  // value above 1 lifts the limit over AbsoluteVelocityLimit.
  float limit = std::max(AbsoluteVelocityLimit * PowerCurve.Evaluate(static_cast<float>(ticks) / remaining), m);
  ball->rb->SetVelocity(BubbleLimitLength(v * f, limit));
}

void PlaneBubbleItem::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("MoveSpeed", MoveSpeed);
  r.Field("powerMultiply", powerMultiply);
  r.Field("SpeedBurstEmitter", SpeedBurstEmitter);
  r.Field("PowerCurve", PowerCurve);
  r.Field("AbsoluteVelocityLimit", AbsoluteVelocityLimit);
  r.Field("forceDuration", forceDuration);
  r.State("assignedObj", assignedObj);
  r.State("StartedPosition", StartedPosition);
  r.State("AnimaTime", AnimaTime);
  r.State("AvnimaSteep", AvnimaSteep);
  r.State("sprite", sprite);
}

void PlaneBubbleItem::Describe(ClassBuilder& t) {
  t.Summary("The plane's speed bubble: flies to its ball and speeds it up, at once or over a short time.");
}
