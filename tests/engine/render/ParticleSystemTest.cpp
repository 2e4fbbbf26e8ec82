/*
 * Runs particle systems and a trail at 60 frames per second and checks how many particles or
 * points live, whether a system still plays, and what is drawn. MakeSystem returns a system on an
 * inactive object; a test sets its fields and then activates the object, which starts playback by
 * default. Emission, stopping, the particle limit, gravity and the fading of a trail are each
 * followed over a known number of frames.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderFixture.h"
#include "engine/render/TrailRenderer.h"

namespace {

class ParticleSystemTest : public RenderFixture {
 protected:
  ParticleSystem* MakeSystem() {
    GameObject* g = GameObject::Create("Sparks");
    // Activation starts playback, so the object stays inactive until the test has set the fields;
    // otherwise the burst at time 0 would use the defaults.
    g->SetActive(false);
    auto* ps = g->AddComponent<ParticleSystem>();
    return ps;
  }
};

TEST_F(ParticleSystemTest, BurstsAndRateEmitOverTheCycle) {
  ParticleSystem* ps = MakeSystem();
  ps->bursts = {{0.f, 5}, {0.5f, 3}};
  ps->rateOverTime = 10.f;
  // Longer than the test runs, so no particle dies and the count equals the number emitted.
  ps->startLifetime = 10.f;
  ps->duration = 1.f;
  ps->gameObject().SetActive(true);  // plays on awake: the burst at 0 is emitted at once
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 5);
  Frames(30);  // half a second: the second burst and five from the rate
  EXPECT_EQ(ps->particleCount(), 5 + 3 + 5);
  Frames(60);
  // 1.5 s have passed, but the rate of 10 per second only counts for the 1 s of the cycle, which
  // gives 10 and not 15.
  EXPECT_EQ(ps->particleCount(), 5 + 3 + 10) << "a cycle that does not loop stops emitting after its duration";
}

TEST_F(ParticleSystemTest, ParticlesDieAfterTheirLifetimeAndThenTheSystemStops) {
  ParticleSystem* ps = MakeSystem();
  ps->bursts = {{0.f, 4}};
  ps->startLifetime = 0.5f;
  ps->duration = 0.2f;
  ps->gameObject().SetActive(true);
  // 20 frames are 0.33 s: past the 0.2 s cycle but short of the 0.5 s lifetime. The next 20 reach
  // 0.67 s, when the particles are gone.
  Frames(20);
  EXPECT_EQ(ps->particleCount(), 4);
  EXPECT_TRUE(ps->isPlaying()) << "still playing while the particles of a finished cycle live";
  Frames(20);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndLoopingRestartsBursts) {
  ParticleSystem* ps = MakeSystem();
  ps->bursts = {{0.f, 2}};
  ps->loop = true;
  ps->duration = 0.5f;
  ps->startLifetime = 10.f;
  ps->gameObject().SetActive(true);
  // One frame more than the 0.5 s cycle, so the burst of the second cycle has come and 2 + 2
  // particles live.
  Frames(31);
  EXPECT_EQ(ps->particleCount(), 4) << "the burst repeats with each cycle";
  ps->Stop();
  // Stop ends playback at once although particles are alive, unlike a cycle that runs out by
  // itself.
  EXPECT_FALSE(ps->isPlaying());
  Frames(60);
  EXPECT_EQ(ps->particleCount(), 4);
  ps->Emit(3);
  EXPECT_EQ(ps->particleCount(), 7) << "Emit works while stopped";
  ps->maxParticles = 8;
  // Seven particles live and the limit is 8, so just one of the five is added.
  ps->Emit(5);
  EXPECT_EQ(ps->particleCount(), 8);
}

TEST_F(ParticleSystemTest, GravityPullsAndSameSeedGivesTheSameFlight) {
  auto flight = [&](std::uint32_t seed) {
    Random::InitState(seed);
    ParticleSystem* ps = MakeSystem();
    // Keeps activation from emitting, so the single particle from Emit is the one the bounds
    // describe.
    ps->playOnAwake = false;
    ps->gravityModifier = 1.f;
    ps->startSpeed = 0.f;
    ps->startLifetime = 10.f;
    ps->startColor = ps->endColor = Color::green();
    ps->startSize = 0.3f;
    ps->sprite = "render_square";
    ps->gameObject().SetActive(true);
    ps->Emit(1);
    Frames(30);
    return ps->bounds().min().y;
  };
  float first = flight(7);
  // The distance is g * t * t / 2 with t = 0.5, about 1.23 units down.
  EXPECT_NEAR(first, -0.5f * 9.81f * 0.25f, 0.1f) << "half a second of free fall";
  ExpectColor(At({0, first}), Color::green(), "the particle is drawn where it fell to");
  EXPECT_FLOAT_EQ(flight(7), first);
}

TEST_F(ParticleSystemTest, TrailFollowsTheObjectAndForgetsOldPoints) {
  GameObject* g = GameObject::Create("Comet");
  auto* trail = g->AddComponent<TrailRenderer>();
  trail->time = 0.5f;
  // Equal width and colour at both ends make the pixel checks independent of how old a point on
  // the path is.
  trail->startWidth = trail->endWidth = 0.2f;
  trail->startColor = trail->endColor = Color::red();
  // The object moves from -2 to -0.1 in 20 frames, 0.33 s, so no point reaches the trail's 0.5 s
  // yet and x = -1 lies on the path.
  for (int i = 0; i < 20; ++i) {
    g->transform().SetPosition(Vec2{-2.f + 0.1f * i, 0.f});
    Frames(1);
  }
  EXPECT_GT(trail->positionCount(), 10);
  ExpectColor(At({-1.f, 0.f}), Color::red(), "along the path");
  // 40 frames are 0.67 s, longer than the trail's time, so the points of the movement have run
  // out.
  Frames(40);
  EXPECT_EQ(trail->positionCount(), 1) << "only the point where the object rests is left";
  ExpectColor(At({-1.f, 0.f}), Color::black(), "the old path has faded");
  trail->Clear();
  EXPECT_EQ(trail->positionCount(), 0);
}

}  // namespace
