/*
 * Keeps a list of particles in world space and emits, moves and draws them. Play opens an emission
 * cycle; each Update then ages and moves the living particles before RunEmission adds the bursts
 * and the continuous share that fell due, so those newborns are not moved until the next frame.
 * Two flags carry the state: emittingCycle_ says the cycle still emits, while playing_ also covers
 * the particles it leaves behind. Simulate looks at neither, which is why particles live on after
 * Stop.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/MethodBinder.h"
#include "engine/core/Random.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderView.h"

HOLESHOT_COMPONENT(ParticleSystem);

namespace {
constexpr float kGravity = -9.81f;
}  // namespace

void ParticleSystem::Awake() {
  if (playOnAwake) Play();
}

// Living particles stay. Bursts at time zero or below have to fire here, because RunEmission takes
// times strictly after the previous cycleTime_, which starts at 0.
void ParticleSystem::Play() {
  playing_ = true;
  emittingCycle_ = true;
  cycleTime_ = 0.f;
  rateCarry_ = 0.f;
  for (auto& b : bursts)
    if (b.time <= 0.f) Emit(b.count);
}

void ParticleSystem::Stop() {
  playing_ = false;
  emittingCycle_ = false;
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
  Vec2 origin = transform().position();
  float up = transform().rotation() + 90.f;
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    // An unrotated object has up at 90 degrees, so a spreadAngle of 60 gives directions from 60 to
    // 120 degrees.
    float angle = (up + Random::Range(-0.5f, 0.5f) * std::clamp(spreadAngle, 0.f, 360.f)) * Mathf::Deg2Rad;
    float speed = startSpeedMin >= 0.f ? Random::Range(std::min(startSpeedMin, startSpeed), startSpeed) : startSpeed;
    Vec2 direction{std::cos(angle), std::sin(angle)};
    Vec2 offset;
    if (shapeRadius > 0.f) {
      // The square root spreads births evenly over the disc: a quarter of the area lies within
      // half the radius, and sqrt(0.25) is 0.5. Without it they would crowd the centre.
      float a = Random::Range(0.f, 360.f) * Mathf::Deg2Rad, r = shapeRadius * std::sqrt(Random::value());
      offset = {std::cos(a) * r, std::sin(a) * r};
    }
    particles_.push_back({origin + offset, direction * speed, 0.f});
  }
}

void ParticleSystem::Update() {
  float dt = Time::deltaTime;
  Simulate(dt);
  if (emittingCycle_) RunEmission(dt);
  if (playing_ && !emittingCycle_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::Simulate(float dt) {
  std::erase_if(particles_, [&](Particle& p) {
    p.age += dt;
    return p.age >= startLifetime;
  });
  Vec2 gravity{0.f, kGravity * gravityModifier * dt};
  for (auto& p : particles_) {
    // Velocity changes before position, so this frame's gravity already counts in this frame's
    // move.
    p.velocity += gravity;
    p.position += p.velocity * dt;
  }
}

void ParticleSystem::RunEmission(float dt) {
  float before = cycleTime_;
  cycleTime_ += dt;
  // The window is open at its start and closed at its end, so a burst on a frame boundary fires in
  // one frame, not in both.
  for (auto& b : bursts)
    if (b.time > before && b.time <= cycleTime_ && b.time <= duration) Emit(b.count);
  // Fractions of a particle carry over: at 30 per second and 0.05 s frames the carry reaches 1.5,
  // one is emitted and 0.5 waits, then the next frame emits two.
  rateCarry_ += std::max(0.f, rateOverTime) * dt;
  // Never more than the system holds at once, whatever game code set the rate to.
  int due = static_cast<int>(std::clamp(rateCarry_, 0.f, static_cast<float>(std::max(0, maxParticles))));
  rateCarry_ -= static_cast<float>(due);
  Emit(due);
  if (cycleTime_ < duration) return;
  // A zero duration must not reach fmod, which would return NaN. The overshoot is kept, so with a
  // duration of 1 a time of 1.05 wraps to 0.05, and bursts up to 0.05 fire at once.
  if (loop && duration > 0.f) {
    cycleTime_ = std::fmod(cycleTime_, duration);
    for (auto& b : bursts)
      if (b.time <= cycleTime_) Emit(b.count);
  } else {
    emittingCycle_ = false;
  }
}

float ParticleSystem::SizeAt(float life) const {
  float multiplier = sizeOverLifetime.keys().empty() ? 1.f : sizeOverLifetime.Evaluate(life);
  return startSize * std::max(0.f, multiplier);
}

Bounds ParticleSystem::bounds() const {
  Bounds b(transform().position(), Vec3{});
  for (auto& p : particles_) b.Encapsulate(p.position);
  return b;
}

void ParticleSystem::Draw(const RenderView& view) {
  // The floor keeps the division below defined when startLifetime is zero.
  float lifetime = std::max(startLifetime, 1e-6f);
  for (auto& p : particles_) {
    float life = p.age / lifetime;
    float size = SizeAt(life) * view.pixelsPerUnit;
    Vec2 at = view.ToPixels(p.position);
    if (size < 0.5f || !view.Visible(at, size)) continue;
    if (!view.graphics->DrawSprite(sprite, at.x, at.y, size, size, 0.f, Color::Lerp(startColor, endColor, life)))
      return;
  }
}

void ParticleSystem::Reflect(Reflector& r) {
  Renderer::Reflect(r);
  r.Field("duration", duration);
  r.Field("loop", loop);
  r.Field("playOnAwake", playOnAwake);
  r.Field("startLifetime", startLifetime);
  r.Field("startSpeed", startSpeed);
  r.Field("startSpeedMin", startSpeedMin);
  r.Field("startSize", startSize);
  r.Field("startColor", startColor);
  r.Field("endColor", endColor);
  r.Field("sizeOverLifetime", sizeOverLifetime);
  r.Field("gravityModifier", gravityModifier);
  r.Field("rateOverTime", rateOverTime, FieldRange{0, 1e6});
  r.Field("bursts", bursts);
  r.Field("spreadAngle", spreadAngle);
  r.Field("shapeRadius", shapeRadius);
  r.Field("maxParticles", maxParticles, FieldRange{0, kMaxParticles});
  r.Field("sprite", sprite, FieldNames::Sprite);
  // The empty setters make both properties read-only: a write is ignored.
  r.Property<bool>(
      "isPlaying", [this] { return playing_; }, [](bool) {});
  r.Property<int>(
      "particleCount", [this] { return particleCount(); }, [](int) {});
}

void ParticleSystem::Describe(ClassBuilder& t) {
  t.Summary("Sprite particles in bursts and continuous emission.");
  t.Method("Play", &ParticleSystem::Play);
  t.Method("Stop", &ParticleSystem::Stop);
  t.Method("Emit", &ParticleSystem::Emit);
  t.Method("Clear", &ParticleSystem::Clear);
}
