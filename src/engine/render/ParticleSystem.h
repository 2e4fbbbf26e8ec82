#pragma once
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Curve.h"
#include "engine/core/Vec2.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/Renderer.h"

/// Sprite particles emitted from the object in bursts and continuously, simulated in world space
/// with scaled time: speed, gravity, and colour and size over their life.
class ParticleSystem final : public Renderer {
 public:
  /// Length of one emission cycle, in seconds.
  float duration = 1.f;
  /// Starts the next cycle when one ends; otherwise emission stops after `duration`.
  bool loop = false;
  bool playOnAwake = true;
  /// Seconds a particle lives.
  float startLifetime = 1.f;
  /// Speed at emission, world units per second; each particle draws uniformly in [startSpeedMin, startSpeed]
  /// (startSpeedMin below zero means exactly startSpeed).
  float startSpeed = 2.f;
  float startSpeedMin = -1.f;
  /// Diameter at emission, world units.
  float startSize = 0.1f;
  /// Colour at birth and at death, blended over the life.
  Color startColor = Color::white();
  Color endColor = Color::white();
  /// Size multiplier over the life (0..1); without keys it stays 1.
  Curve sizeOverLifetime;
  /// Multiplies the world's gravity (0, -9.81).
  float gravityModifier = 0.f;
  /// Particles per second while the system plays.
  float rateOverTime = 0.f;
  std::vector<ParticleBurst> bursts;
  /// Directions spread this many degrees around the object's up; 360 for all directions.
  float spreadAngle = 360.f;
  /// Particles are born anywhere within this radius of the object.
  float shapeRadius = 0.f;
  /// Most particles one system may be given (a scene file or the runner is refused more).
  static constexpr int kMaxParticles = 100000;
  int maxParticles = 1000;
  std::string sprite = "circle";

  /// Starts a new cycle (bursts again).
  void Play();
  /// Stops emitting; the living particles finish their lives.
  void Stop();
  /// Emits count particles now.
  void Emit(int count);
  /// Removes every particle.
  void Clear();
  /// True from Play until Stop, or until a finished cycle's last particle died.
  bool isPlaying() const { return playing_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }

  void Awake() override;
  void Update() override;
  Bounds bounds() const override;
  void Draw(const RenderView& view) override;

  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 private:
  struct Particle {
    Vec2 position;
    Vec2 velocity;
    float age = 0.f;
  };
  void Simulate(float dt);
  void RunEmission(float dt);
  float SizeAt(float life) const;

  std::vector<Particle> particles_;
  bool playing_ = false;
  bool emittingCycle_ = false;
  float cycleTime_ = 0.f;
  float rateCarry_ = 0.f;
};
