// One physics step of our components next to the same world built directly on Box2D: a made-up
// room, piles of balls awake (poured again before they sleep) and asleep, and ray casts.
// Each iteration steps both worlds, so that both columns see the same machine noise; the
// iteration time reported is ours, with bare_us and ratio as counters. Run with
// --benchmark_repetitions=N --benchmark_report_aggregates_only=true for medians.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

constexpr float kDt = 0.02f;
constexpr float kPi = 3.14159265f;

struct Box {
  float x, y, w, h;
  bool trigger;
};

/// The same world twice: as game objects with our components, and as plain Box2D bodies.
class TwinWorlds {
 public:
  TwinWorlds() : engine_(std::make_unique<Engine>()), bare_(b2Vec2(0.f, -9.81f)) {
    Log::SetEchoToStderr(false);
    module_ = engine_->AddModule(std::make_unique<PhysicsModule>());
  }

  void AddBox(const Box& b) {
    GameObject* g = GameObject::Create("box");
    g->transform().localPosition = {b.x, b.y, 0.f};
    auto* c = g->AddComponent<BoxCollider2D>();
    c->size = {b.w, b.h};
    c->isTrigger = b.trigger;
    c->friction = 0.f;
    c->bounciness = 1.f;
    b2BodyDef def;
    def.position.Set(b.x, b.y);
    b2PolygonShape shape;
    shape.SetAsBox(b.w / 2, b.h / 2);
    b2FixtureDef fd;
    fd.shape = &shape;
    fd.isSensor = b.trigger;
    fd.friction = 0.f;
    fd.restitution = 1.f;
    bare_.CreateBody(&def)->CreateFixture(&fd);
  }

  void AddBall(float x, float y, float r, b2Vec2 v, float bounce) {
    GameObject* g = GameObject::Create("ball");
    g->transform().localPosition = {x, y, 0.f};
    auto* c = g->AddComponent<CircleCollider2D>();
    c->radius = r;
    c->friction = bounce > 0.f ? 0.f : 0.4f;
    c->bounciness = bounce;
    auto* rb = g->AddComponent<Rigidbody2D>();
    rb->mass = 1.f;
    rb->SetVelocity({v.x, v.y});
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(x, y);
    def.linearVelocity = v;
    def.angularDamping = 0.05f;
    b2CircleShape shape;
    shape.m_radius = r;
    b2FixtureDef fd;
    fd.shape = &shape;
    fd.density = 1.f / (kPi * r * r);  // mass 1, as the component sets it
    fd.friction = c->friction;
    fd.restitution = bounce;
    bare_.CreateBody(&def)->CreateFixture(&fd);
  }

  void StepOurs() { module_->FixedStep(); }
  void StepBare() { bare_.Step(kDt, 8, 3); }
  void Warm(int steps) {
    for (int i = 0; i < steps; ++i) {
      StepOurs();
      StepBare();
    }
  }
  b2World& bare() { return bare_; }
  int AwakeOurs() {
    int awake = 0;
    for (b2Body* b = module_->world().GetBodyList(); b; b = b->GetNext())
      awake += b->GetType() == b2_dynamicBody && b->IsAwake() ? 1 : 0;
    return awake;
  }

 private:
  std::unique_ptr<Engine> engine_;
  PhysicsModule* module_ = nullptr;
  b2World bare_;
};

void BuildLevel(TwinWorlds& w) {
  // A closed room of 60 walls with inner ledges, 10 trigger zones and one fast ball.
  for (int i = 0; i < 15; ++i) {
    float t = -7.f + i;
    w.AddBox({t, -10.f, 0.9f, 0.5f, false});
    w.AddBox({t, 10.f, 0.9f, 0.5f, false});
  }
  for (int i = 0; i < 10; ++i) {
    float t = -9.f + 2.f * i;
    w.AddBox({-8.f, t, 0.5f, 1.9f, false});
    w.AddBox({8.f, t, 0.5f, 1.9f, false});
  }
  for (int i = 0; i < 10; ++i) w.AddBox({-5.f + (i % 5) * 2.5f, i < 5 ? 4.f : -4.f, 1.2f, 0.3f, false});
  for (int i = 0; i < 10; ++i) w.AddBox({-6.f + (i % 5) * 3.f, i < 5 ? 1.f : -1.f, 0.8f, 0.8f, true});
  w.AddBall(0.f, 0.f, 0.2f, {17.f, 11.f}, 1.f);
}

void BuildPile(TwinWorlds& w, int balls) {
  const float width = std::sqrt(static_cast<float>(balls)) * 0.3f;
  w.AddBox({0.f, -0.25f, 2 * width + 1.f, 0.5f, false});
  w.AddBox({-width - 0.25f, 10.f, 0.5f, 20.f, false});
  w.AddBox({width + 0.25f, 10.f, 0.5f, 20.f, false});
  const int perRow = static_cast<int>(width / 0.22f);
  for (int i = 0; i < balls; ++i)
    w.AddBall(-width + 0.15f + (i % perRow) * 0.22f + 0.01f * (i / perRow % 2), 0.2f + (i / perRow) * 0.22f, 0.1f,
              {0.f, 0.f}, 0.f);
}

template <class Ours, class Bare>
void Measure(benchmark::State& state, Ours ours, Bare bare) {
  using Clock = std::chrono::steady_clock;
  double oursTotal = 0.0, bareTotal = 0.0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    bare();
    auto t1 = Clock::now();
    ours();
    auto t2 = Clock::now();
    double o = std::chrono::duration<double>(t2 - t1).count();
    oursTotal += o;
    bareTotal += std::chrono::duration<double>(t1 - t0).count();
    state.SetIterationTime(o);
  }
  double n = static_cast<double>(state.iterations());
  state.counters["ours_us"] = oursTotal / n * 1e6;
  state.counters["bare_us"] = bareTotal / n * 1e6;
  state.counters["ratio"] = bareTotal > 0.0 ? oursTotal / bareTotal : 0.0;
}

void BM_LevelStep(benchmark::State& state) {
  TwinWorlds w;
  BuildLevel(w);
  w.Warm(10);
  Measure(
      state, [&] { w.StepOurs(); }, [&] { w.StepBare(); });
}

int AwakeBodies(b2World& world) {
  int awake = 0;
  for (b2Body* b = world.GetBodyList(); b; b = b->GetNext())
    awake += b->GetType() == b2_dynamicBody && b->IsAwake() ? 1 : 0;
  return awake;
}

/// Steps of one pour measured awake: the pile is poured anew after them, before it falls asleep.
constexpr int kAwakeSteps = 150;

// An awake pile: the balls poured and falling together, poured again every kAwakeSteps steps (the
// pouring not timed). awake_share says how many balls were awake at the end of each pour.
void BM_PileStepAwake(benchmark::State& state) {
  const int balls = static_cast<int>(state.range(0));
  std::unique_ptr<TwinWorlds> w;
  int left = 0;
  double awakeSum = 0.0;
  int pours = 0;
  using Clock = std::chrono::steady_clock;
  double oursTotal = 0.0, bareTotal = 0.0;
  for (auto _ : state) {
    if (left == 0) {
      if (w) {
        awakeSum += static_cast<double>(AwakeBodies(w->bare())) / balls;
        ++pours;
      }
      w.reset();
      w = std::make_unique<TwinWorlds>();
      BuildPile(*w, balls);
      w->Warm(30);
      left = kAwakeSteps;
    }
    auto t0 = Clock::now();
    w->StepBare();
    auto t1 = Clock::now();
    w->StepOurs();
    auto t2 = Clock::now();
    double o = std::chrono::duration<double>(t2 - t1).count();
    oursTotal += o;
    bareTotal += std::chrono::duration<double>(t1 - t0).count();
    state.SetIterationTime(o);
    --left;
  }
  double n = static_cast<double>(state.iterations());
  state.counters["ours_us"] = oursTotal / n * 1e6;
  state.counters["bare_us"] = bareTotal / n * 1e6;
  state.counters["ratio"] = bareTotal > 0.0 ? oursTotal / bareTotal : 0.0;
  state.counters["awake_share"] = pours > 0 ? awakeSum / pours : 1.0;
}

// A pile left to settle until every ball sleeps in both worlds: what is left of a step is walking
// the contact lists, and our per-step check.
void BM_PileStepAsleep(benchmark::State& state) {
  const int balls = static_cast<int>(state.range(0));
  TwinWorlds w;
  BuildPile(w, balls);
  int steps = 0;
  while (steps < 20000 && (AwakeBodies(w.bare()) > 0 || w.AwakeOurs() > 0)) {
    w.Warm(50);
    steps += 50;
  }
  Measure(
      state, [&] { w.StepOurs(); }, [&] { w.StepBare(); });
  state.counters["settled_after"] = steps;
  state.counters["awake"] = AwakeBodies(w.bare());
}

class Nearest final : public b2RayCastCallback {
 public:
  float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fraction) override {
    if (f->IsSensor()) return -1.f;
    fixture = f;
    point = p;
    normal = n;
    return fraction;
  }
  b2Fixture* fixture = nullptr;
  b2Vec2 point, normal;
};

void BM_Raycast32(benchmark::State& state) {
  TwinWorlds w;
  BuildLevel(w);
  w.Warm(10);
  Physics2D::queriesHitTriggers = false;
  Measure(
      state,
      [&] {
        for (int i = 0; i < 32; ++i) {
          float a = i * (2 * kPi / 32);
          benchmark::DoNotOptimize(Physics2D::Raycast({0.3f, 0.2f}, {std::cos(a), std::sin(a)}, 30.f));
        }
      },
      [&] {
        for (int i = 0; i < 32; ++i) {
          float a = i * (2 * kPi / 32);
          Nearest cb;
          w.bare().RayCast(&cb, {0.3f, 0.2f}, {0.3f + 30.f * std::cos(a), 0.2f + 30.f * std::sin(a)});
          benchmark::DoNotOptimize(cb.fixture);
        }
      });
  Physics2D::queriesHitTriggers = true;
}

}  // namespace

BENCHMARK(BM_LevelStep)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PileStepAwake)->Arg(100)->Arg(300)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PileStepAsleep)->Arg(100)->Arg(300)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Raycast32)->UseManualTime()->Unit(benchmark::kMicrosecond);
