// The game played headless, each figure beside its fair pair:
// - BM_PlayLevelHeadless/N: frames of play of every bundled level (a ball launched whenever one
//   waits, the level loaded again when it ends), as simulated seconds per wall-clock second; only
//   frames with the HUD up are timed, and flight_share says in how many a ball was flying;
// - BM_BusiestLevelPlayFrame: one such frame of the level with the most bodies;
// - BM_BusiestLevelStep: that level's physics step with a ball in flight (our module's whole step)
//   beside the same world copied onto bare Box2D, without our listener or filter;
// - BM_MultiBallPileFrame: a whole frame of the multi-ball level (its game logic and one physics
//   step) with the crate broken and every small ball of its pile set rolling and a ball in flight,
//   beside one step of the same world copied onto bare Box2D;
// - BM_LoadLevel/N: loading a level in place of the one playing (the goal: under 10 ms);
// - BM_PredictedPath/N: the aiming path of every bundled level over a fan of pulls, beside the
//   very rays it cast, on a bare Box2D copy of the level.
// Run with --benchmark_repetitions=7 --benchmark_report_aggregates_only=true and read the medians.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "BareWorld.h"
#include "LevelPlayer.h"
#include "engine/core/BuildList.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/RaycastHit2D.h"
#include "game/ball/Miniballs.h"
#include "game/ball/MiniballsGroup.h"
#include "game/ball/PredictedPath.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// --- playing ---

void BM_PlayLevelHeadless(benchmark::State& state) {
  LevelPlayer player(static_cast<int>(state.range(0)));
  if (!player.loaded()) {
    state.SkipWithError("the level did not load");
    return;
  }
  Engine& engine = player.engine();
  double played = 0.0;
  long flying = 0;
  for (auto _ : state) {
    // Frames that are not play (intro, end screens, the load after an end) run untimed.
    bool play = false;
    double t = 0.0;
    while (!play) {
      play = player.Prepare();
      auto t0 = Clock::now();
      engine.Frame(LevelPlayer::kFrame);
      t = Seconds(t0, Clock::now());
    }
    played += t;
    flying += LevelPlayer::BallInFlight() ? 1 : 0;
    state.SetIterationTime(t);
  }
  double frames = static_cast<double>(state.iterations());
  state.counters["realtime_factor"] = played > 0.0 ? frames * LevelPlayer::kFrame / played : 0.0;
  state.counters["flight_share"] = frames > 0.0 ? static_cast<double>(flying) / frames : 0.0;
  state.counters["shots"] = player.shots();
  state.counters["plays"] = player.levelsPlayed();
}

void BM_BusiestLevelPlayFrame(benchmark::State& state) {
  const LevelPlayer::Busiest& busiest = LevelPlayer::BusiestLevel();
  LevelPlayer player(busiest.index);
  if (!player.loaded()) {
    state.SkipWithError("the level did not load");
    return;
  }
  long flying = 0;
  for (auto _ : state) {
    bool play = false;
    double t = 0.0;
    while (!play) {
      play = player.Prepare();
      auto t0 = Clock::now();
      player.engine().Frame(LevelPlayer::kFrame);
      t = Seconds(t0, Clock::now());
    }
    flying += LevelPlayer::BallInFlight() ? 1 : 0;
    state.SetIterationTime(t);
  }
  state.counters["level"] = busiest.index;
  state.counters["flight_share"] = static_cast<double>(flying) / static_cast<double>(state.iterations());
}

// --- the physics step ---

/// Steps of one flight compared, after which the level is played on to the next flight: a ball
/// that is only stepped never reaches the end of its frame, where the game tidies up.
constexpr int kStepsPerFlight = 50;

// The timed steps of each side, apart from the untimed ones that set a flight up (the bare copy's
// first step makes every contact of a fresh world), so that callgrind can count exactly what is
// timed: --toggle-collect='*TimedBareStep*' and --toggle-collect='*TimedBusiestStepOurs*'. One
// bare function serves every benchmark (two of the same code would be folded into one name).
// Each ends with a compiler barrier, so that the call is not turned into a jump that callgrind
// would not count as inside.
[[gnu::noinline]] void TimedBareStep(b2World& world) {
  world.Step(Time::fixedDeltaTime, 8, 3);
  benchmark::ClobberMemory();
}
[[gnu::noinline]] void TimedBusiestStepOurs(PhysicsModule& module) {
  module.FixedStep();
  benchmark::ClobberMemory();
}

void BM_BusiestLevelStep(benchmark::State& state) {
  const LevelPlayer::Busiest& busiest = LevelPlayer::BusiestLevel();
  LevelPlayer player(busiest.index);
  if (!player.loaded()) {
    state.SkipWithError("the level did not load");
    return;
  }
  double oursTotal = 0.0, bareTotal = 0.0;
  std::unique_ptr<BareWorld> bare;
  int left = 0;
  int awake = 0;
  for (auto _ : state) {
    if (left == 0) {
      state.PauseTiming();
      bare.reset();
      if (!player.PlayUntilFlight(3000)) {
        state.SkipWithError("no ball took flight");
        break;
      }
      bare = std::make_unique<BareWorld>(*PhysicsModule::Current());
      // One step each first, so that both worlds start with their contacts made.
      PhysicsModule::Current()->FixedStep();
      bare->world().Step(Time::fixedDeltaTime, 8, 3);
      left = kStepsPerFlight;
      state.ResumeTiming();
    }
    PhysicsModule* ours = PhysicsModule::Current();
    auto t0 = Clock::now();
    TimedBareStep(bare->world());
    auto t1 = Clock::now();
    TimedBusiestStepOurs(*ours);
    auto t2 = Clock::now();
    oursTotal += Seconds(t1, t2);
    bareTotal += Seconds(t0, t1);
    state.SetIterationTime(Seconds(t1, t2));
    if (--left == 0) {
      awake = 0;
      for (b2Body* b = bare->world().GetBodyList(); b; b = b->GetNext()) awake += b->IsAwake() ? 1 : 0;
    }
  }
  double n = static_cast<double>(state.iterations());
  state.counters["ours_us"] = oursTotal / n * 1e6;
  state.counters["bare_us"] = bareTotal / n * 1e6;
  state.counters["ratio"] = bareTotal > 0.0 ? oursTotal / bareTotal : 0.0;
  state.counters["level"] = busiest.index;
  state.counters["bodies"] = busiest.bodies;
  state.counters["awake"] = awake;
}

// --- the multi-ball level ---

/// The build index of the multi-ball level, found by its scene name.
int MultiBallLevelIndex() {
  BuildList list;
  std::string error;
  if (!list.Load(HOLESHOT_CONTENT_DIR, error)) return -1;
  auto file = list.FileOf(std::string("level20"));
  return file ? list.IndexOf(*file) : -1;
}

/// Sets every small ball rolling in a direction of its own at 2 to 5 units a second.
int KickThePile() {
  int kicked = 0;
  for (Miniballs* small : Object::FindObjectsOfType<Miniballs>()) {
    if (!small->rb) continue;
    float angle = Random::Range(0.f, 6.2831853f);
    small->rb->SetVelocity(Vec2{std::cos(angle), std::sin(angle)} * Random::Range(2.f, 5.f));
    ++kicked;
  }
  return kicked;
}

int RollingSmallBalls() {
  int rolling = 0;
  for (Miniballs* small : Object::FindObjectsOfType<Miniballs>())
    if (small->rb && small->rb->velocity().magnitude() > 0.5f) ++rolling;
  return rolling;
}

/// Frames compared before the pile is kicked again and the bare copy made afresh.
constexpr int kPileFrames = 50;

/// The multi-ball level played to its first flight with the crate broken and the whole pile set
/// rolling: loaded afresh, so that no small ball has sunk yet.
bool StartPileInMotion(LevelPlayer& player, int index) {
  Engine& engine = player.engine();
  if (!engine.LoadNow(index)) return false;
  for (int i = 0; i < 900 && !player.Prepare(); ++i) engine.Frame(LevelPlayer::kFrame);
  if (MiniballsGroup* crate = Object::FindObjectOfType<MiniballsGroup>()) crate->BreakBox();
  engine.Frame(LevelPlayer::kFrame);
  if (!player.PlayUntilFlight(3000)) return false;
  return KickThePile() > 0;
}

// The timed frame alone, for callgrind: --toggle-collect='*TimedPileFrameOurs*' (and the bare
// step's *TimedBareStep*).
[[gnu::noinline]] void TimedPileFrameOurs(Engine& engine) {
  engine.Frame(Time::fixedDeltaTime);
  benchmark::ClobberMemory();
}

void BM_MultiBallPileFrame(benchmark::State& state) {
  const int index = MultiBallLevelIndex();
  LevelPlayer player(index);
  if (index < 0 || !player.loaded()) {
    state.SkipWithError("the multi-ball level did not load");
    return;
  }
  Engine& engine = player.engine();
  double oursTotal = 0.0, bareTotal = 0.0;
  std::unique_ptr<BareWorld> bare;
  int left = 0, pile = 0, rolling = 0;
  for (auto _ : state) {
    if (left == 0) {
      state.PauseTiming();
      bare.reset();
      if (!StartPileInMotion(player, index)) {
        state.SkipWithError("the pile was not set rolling");
        break;
      }
      pile = static_cast<int>(Object::FindObjectsOfType<Miniballs>().size());
      bare = std::make_unique<BareWorld>(*PhysicsModule::Current());
      // One frame and one step each first, as for the busiest level: a fresh copy's first step
      // makes every contact of the world, which no later step does.
      engine.Frame(Time::fixedDeltaTime);
      bare->world().Step(Time::fixedDeltaTime, 8, 3);
      left = kPileFrames;
      state.ResumeTiming();
    }
    // A frame as long as one physics step: the game's whole frame holds exactly one step.
    auto t0 = Clock::now();
    TimedBareStep(bare->world());
    auto t1 = Clock::now();
    TimedPileFrameOurs(engine);
    auto t2 = Clock::now();
    oursTotal += Seconds(t1, t2);
    bareTotal += Seconds(t0, t1);
    state.SetIterationTime(Seconds(t1, t2));
    if (--left == 0) rolling = RollingSmallBalls();
  }
  double n = static_cast<double>(state.iterations());
  state.counters["ours_us"] = oursTotal / n * 1e6;
  state.counters["bare_us"] = bareTotal / n * 1e6;
  state.counters["ratio"] = bareTotal > 0.0 ? oursTotal / bareTotal : 0.0;
  state.counters["small_balls"] = pile;
  state.counters["rolling_at_end"] = rolling;
  state.counters["bodies"] = PhysicsModule::Current() ? PhysicsModule::Current()->world().GetBodyCount() : 0;
}

// --- the predicted path ---

/// One ray of a path, as the path cast it.
struct Ray {
  Vec2 origin, direction;
  float distance;
  bool first;
};

/// The ball of a level held in the catapult, and a fan of pulls to aim it along.
struct AimedLevel {
  static constexpr int kAims = 12;
  static constexpr std::uint32_t kSeed = 7;
  LevelPlayer player;
  Ball* ball = nullptr;
  std::vector<Vec2> aims;

  explicit AimedLevel(int index) : player(index) {
    if (!player.loaded()) return;
    Engine& engine = player.engine();
    for (int i = 0; i < 600 && !player.Prepare(); ++i) engine.Frame(LevelPlayer::kFrame);
    // Prepare pressed the ball; the pull follows over the next frames.
    for (int i = 0; i < 10; ++i) {
      player.Prepare();
      engine.Frame(LevelPlayer::kFrame);
    }
    for (Ball* b : Object::FindObjectsOfType<Ball>())
      if (b->isPressed && !b->isPushed) ball = b;
    if (!ball) return;
    Vec2 anchor = ball->hook->position();
    for (int i = 0; i < kAims; ++i) {
      float turn = -0.5f + 1.0f * static_cast<float>(i) / (kAims - 1);
      aims.push_back(anchor + Vec2{std::sin(turn), -std::cos(turn)} * LevelPlayer::kPull);
    }
  }

  /// Puts the ball at an aim and starts the shimmer draws where they start for every path. The
  /// first draw after seeding fills the generator's whole state, which in play happens once in
  /// hundreds of draws: it is drawn here, outside the measured part.
  void Aim(Vec2 at) {
    ball->rb->SetPosition(at);
    PhysicsModule::Current()->SyncPending();
    Random::InitState(kSeed);
    benchmark::DoNotOptimize(Random::value());
  }
};

/// The nearest fixture that the path would bounce off, on the bare copy: the same rule as the
/// ball's, read from the copy's tags.
class PathRay final : public b2RayCastCallback {
 public:
  PathRay(const BareWorld& bare, const Ball& ball, bool first) : bare_(bare), ball_(ball), first_(first) {}
  float ReportFixture(b2Fixture* f, const b2Vec2&, const b2Vec2&, float fraction) override {
    const BareWorld::Tag& t = bare_.TagOf(f);
    if (f->IsSensor() || t.usedByEffector || t.layer == 8 || t.layer == 2 || t.object == &ball_.gameObject() ||
        (t.body && t.body == ball_.rb.get()) || (first_ && t.placefield))
      return -1.f;
    hit = f;
    return fraction;
  }
  b2Fixture* hit = nullptr;

 private:
  const BareWorld& bare_;
  const Ball& ball_;
  bool first_;
};

// Out of line, so that an instruction count (callgrind --toggle-collect) finds both sides by name.
[[gnu::noinline]] void CastBare(BareWorld& bare, const Ball& ball, const std::vector<Ray>& rays) {
  for (const Ray& r : rays) {
    PathRay cb(bare, ball, r.first);
    Vec2 end = r.origin + r.direction * r.distance;
    bare.world().RayCast(&cb, {r.origin.x, r.origin.y}, {end.x, end.y});
    benchmark::DoNotOptimize(cb.hit);
  }
}

void BM_PredictedPath(benchmark::State& state) {
  AimedLevel level(static_cast<int>(state.range(0)));
  if (!level.ball) {
    state.SkipWithError("no ball in the catapult");
    return;
  }
  Ball& ball = *level.ball;
  // The rays each aim's path casts, recorded once through the ball's own cast.
  std::vector<std::vector<Ray>> rays;
  long vertices = 0;
  for (Vec2 aim : level.aims) {
    level.Aim(aim);
    std::vector<Ray>& list = rays.emplace_back();
    auto* circle = ball.GetComponent<CircleCollider2D>();
    PredictedPath::Result path = PredictedPath::Compute(
        ball.rb->position(), ball.hook->position(), Ball::maxDragDistance, circle ? circle->radius : 0.f,
        [&](Vec2 o, Vec2 d, float distance, bool first) {
          // A ray of no direction is no cast, for us as for Box2D.
          if (d.normalized() != Vec2{}) list.push_back({o, d.normalized(), distance, first});
          return ball.PathCast(o, d, distance, first);
        },
        [] { return Random::Range(0, 3); });
    vertices += static_cast<long>(path.points.size());
  }
  BareWorld bare(*PhysicsModule::Current());
  double oursTotal = 0.0, bareTotal = 0.0;
  for (auto _ : state) {
    double ours = 0.0, plain = 0.0;
    for (std::size_t a = 0; a < level.aims.size(); ++a) {
      level.Aim(level.aims[a]);
      auto t0 = Clock::now();
      CastBare(bare, ball, rays[a]);
      auto t1 = Clock::now();
      ball.CheckTrajectoryHit();
      auto t2 = Clock::now();
      plain += Seconds(t0, t1);
      ours += Seconds(t1, t2);
    }
    oursTotal += ours;
    bareTotal += plain;
    state.SetIterationTime(ours);
  }
  long rayCount = 0;
  for (auto& list : rays) rayCount += static_cast<long>(list.size());
  double n = static_cast<double>(state.iterations());
  state.counters["ours_us"] = oursTotal / n * 1e6;
  state.counters["bare_us"] = bareTotal / n * 1e6;
  state.counters["ratio"] = bareTotal > 0.0 ? oursTotal / bareTotal : 0.0;
  state.counters["rays"] = static_cast<double>(rayCount);
  state.counters["vertices"] = static_cast<double>(vertices);
}

// Loading a bundled level in place of the one playing, as a restart or the next level does.
void BM_LoadLevel(benchmark::State& state) {
  const int index = static_cast<int>(state.range(0));
  LevelPlayer player(index);
  if (!player.loaded()) {
    state.SkipWithError("the level did not load");
    return;
  }
  player.engine().Frame(LevelPlayer::kFrame);
  for (auto _ : state) {
    benchmark::DoNotOptimize(player.engine().LoadNow(index));
    state.PauseTiming();
    player.engine().Frame(LevelPlayer::kFrame);  // the first frame after it, untimed
    state.ResumeTiming();
  }
}

// Every level of the build list, as the list stands when the program starts.
const bool registered = [] {
  for (int index : LevelPlayer::BundledLevels()) {
    benchmark::RegisterBenchmark("BM_PlayLevelHeadless", BM_PlayLevelHeadless)
        ->Arg(index)
        ->UseManualTime()
        ->Iterations(20000)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_LoadLevel", BM_LoadLevel)->Arg(index)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_PredictedPath", BM_PredictedPath)
        ->Arg(index)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
  }
  return true;
}();

}  // namespace

BENCHMARK(BM_BusiestLevelPlayFrame)->UseManualTime()->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MultiBallPileFrame)->UseManualTime()->Iterations(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BusiestLevelStep)->UseManualTime()->Iterations(5000)->Unit(benchmark::kMicrosecond);
