/*
 * Runs a level on two rhythms: a per-frame update advances the level clock, and a slower routine
 * refreshes the multi-ball permission and runs the level-state check. Ball creation, the push
 * recheck and the infinity bonus are routines too, so their effect can come well after the call
 * that asked for it. They meet in shared state: the static ball flags decide how the clock runs
 * and when a ball may be created, and replacing `plBall` ends an infinity bonus running on the old
 * ball.
 */
#include "game/level/GameManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/core/RunStatics.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/ads/AdsModule.h"
#include "game/audio/AudioCollection.h"
#include "game/ball/Ball.h"
#include "game/ball/MainPlayer.h"
#include "game/ball/MultiBallPushDetector.h"
#include "game/ball/Touchable.h"
#include "game/hazards/DestroyedBox.h"
#include "game/hazards/ElectroforBehaviour.h"
#include "game/hazards/PlayerManipulatedSnails.h"
#include "game/holes/BaseHoleObject.h"
#include "game/level/GameConditions.h"
#include "game/level/LevelObjects.h"
#include "game/level/PlayerStats.h"
#include "game/menus/GameMenu.h"
#include "game/tooltips/ToolTipManager.h"

HOLESHOT_COMPONENT(GameManager);
HOLESHOT_RUN_STATICS(GameManager);

namespace {
constexpr int kDefaultUpdateRate = 20;
constexpr float kBallWaitSeconds = 1.f;
constexpr float kPushRecheckSeconds = 0.1f;
constexpr float kMovingSpeed = 0.1f;  // below it the ball's direction is not refreshed

// A scene without a catapult counts as having no ball, so ball creation does not wait there.
bool MainPlayerHasBall() {
  const MainPlayer* catapult = LevelObjects::Catapult();
  return catapult && catapult->IsAlreadyHaveBall;
}

/// The 2D body of the ball on the object, null without one.
Rigidbody2D* BallBody(GameObject* ball) {
  const Ball* b = ball ? ball->GetComponent<Ball>() : nullptr;
  return b ? b->rb.get() : nullptr;
}
}  // namespace

void GameManager::OnRuntimeMethodLoad() {
  static bool logged = false;
  if (logged) return;
  logged = true;
  Log::Info("Disabling all analytics");
}

void GameManager::ResetForNewRun() {
  GameBallPushStarted = false;
  Ball_user_manipulation = false;
  AllowUserMultiballPush = false;
}

void GameManager::Awake() {
  OnRuntimeMethodLoad();
  _Instance = this;
  // The flags describe this level's balls; one left over from the last level would hold its end back.
  GameBallPushStarted = false;
  Ball_user_manipulation = false;
  AllowUserMultiballPush = false;
  // The pyramid boxes of this level measure their groups' bottom rows from scratch.
  DestroyedBox::ResetLevelBounds();
}

void GameManager::Start() {
  // The rate must be positive before `UtilityTick` starts, because the tick divides by it: zero
  // would give an infinite wait.
  if (UtilityUpdateRate <= 0) {
    Log::Warning(name() + ": UtilityUpdateRate " + std::to_string(UtilityUpdateRate) +
                 " is no rate; the level-state check runs " + std::to_string(kDefaultUpdateRate) + " times a second");
    UtilityUpdateRate = kDefaultUpdateRate;
  }
  StartRoutine(UtilityTick());
}

void GameManager::Update() {
  // Registers again each frame, so a registration overwritten since the last update is restored.
  _Instance = this;
  AdvanceClock();
}

void GameManager::AdvanceClock() {
  GameMenu* menu = menuGroup.get();
  PlayerStats* stats = Stats.get();
  GameConditions* rules = LevelConditions.get();
  if (!menu || !menu->gameActive || !stats || !rules) return;
  // Before the first launch the clock runs in real time; with a ball in play it follows the time scale.
  float scale = GameBallPushStarted ? Time::timeScale : 1.f;
  // Built on the unscaled delta, so the scale is applied just once: a 0.02 s frame adds 0.06 s at
  // time scale 3, but 0.02 s before the launch. The cap makes the clock stop exactly on the limit:
  // 9.99 + 0.02 with a limit of 10 gives 10.
  stats->time = std::min(stats->time + Time::unscaledDeltaTime * scale, rules->added_levelTime);
}

Routine GameManager::UtilityTick() {
  for (;;) {
    // The permission is refreshed ahead of the level-state check. Without a detector the flag is
    // left as it stands, which is false after `Awake`.
    if (MultiBallPushDetector* detector = MultiPush.get())
      AllowUserMultiballPush = detector->DoCheckForMultiPushPossible();
    // An ended level waits for the menu (a continue clears the flag); no second end.
    if (!IsGameEnded) _baseOperations.CheckLevelState();
    // The rate is read again on each round, so a change applies from the next wait; 20 gives 0.05
    // s.
    co_await Seconds(1.f / static_cast<float>(UtilityUpdateRate));
  }
}

void GameManager::CreateBall() {
  // When early launches are allowed and a ball already lies in the catapult, the request is
  // dropped. Otherwise the routine would wait for that ball to leave and then add another.
  if (MainPlayerHasBall() && AllowUserMultiballPush) return;
  StartRoutine(CreateBallRoutine());
}

Routine GameManager::CreateBallRoutine() {
  while (MainPlayerHasBall()) co_await NextFrame();
  // The permission is read once, after the catapult has emptied. If it is granted during the wait
  // below, the routine still waits until the other balls are done, looking once a second.
  if (!AllowUserMultiballPush)
    while (Ball::CheckForHasManyBalls()) co_await Seconds(kBallWaitSeconds);
  // Read after the waits, so it is the next ball of this moment; without one, `plBall` keeps its
  // old value.
  Ball* next = Ball::nObj.get();
  if (!next) co_return;
  plBall = &next->gameObject();
  next->CreateBall();
}

void GameManager::CheckPushState() { StartRoutine(PushStateRecheck()); }

Routine GameManager::PushStateRecheck() {
  co_await Seconds(kPushRecheckSeconds);
  // Writes the answer both ways, so the flag can also return to true. Once it is false, the level
  // clock runs in real time again.
  GameBallPushStarted = Ball::CheckForHasManyBalls();
}

void GameManager::doBallInfinity() { StartRoutine(WaitBallInfinity()); }

Routine GameManager::WaitBallInfinity() {
  // Local references are kept because the objects can change or go while the routine waits; the
  // loop condition tests them again after each frame.
  Ref<PlayerStats> stats = Stats;
  Ref<GameConditions> rules = LevelConditions;
  if (!stats || !rules) co_return;
  stats->infinityApplied = true;
  Ref<GameObject> ball = plBall;
  Ref<Rigidbody2D> body = BallBody(ball.get());
  float drag = body ? body->drag : 0.f;
  Vec2 velocity = body ? body->velocity() : Vec2{};
  // The speed at the start of the bonus is the strength that later pushes aim for.
  float speed = velocity.magnitude();
  if (body) body->drag = 0.f;
  // Ends when the level time is used up, when the ball is gone or when another ball becomes the
  // player ball.
  while (stats && rules && stats->time < rules->added_levelTime && ball && plBall == ball.get()) {
    if (body) {
      float current = body->velocity().magnitude();
      // Below 0.1 the last clear velocity is kept, so a nearly stopped ball is still pushed along
      // its former direction.
      if (current > kMovingSpeed) velocity = body->velocity();
      // The old motion is cleared first, so the push replaces it instead of adding to it. With a
      // start speed of 6 and a current velocity of (3, 0), the factor is 2 and the force (6, 0).
      body->SetVelocity(Vec2{});
      // A ball brought to a stand would divide by zero: the divisor stops at the refresh speed.
      body->AddForce(velocity * (speed / std::max(current, kMovingSpeed)));
    }
    co_await NextFrame();
  }
  if (stats) stats->infinityApplied = false;
  // Drag is given back to a ball that another has replaced; the ball still current when time runs
  // out keeps zero drag.
  if (ball && !(plBall == ball.get()) && body) body->drag = drag;
}

void GameManager::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("Stats", Stats);
  r.Field("LevelConditions", LevelConditions);
  r.Field("Tooltips", Tooltips);
  r.Field("plBall", plBall);
  r.Field("touch", touch);
  r.Field("ManipulatedSnails", ManipulatedSnails);
  r.Field("electroforBehaviour", electroforBehaviour);
  r.Field("IsGameEnded", IsGameEnded);
  r.Field("_AudioCollection", _AudioCollection);
  r.Field("menuGroup", menuGroup);
  r.Field("adsModule", adsModule);
  r.Field("UtilityUpdateRate", UtilityUpdateRate);
  r.Field("MultiPush", MultiPush);
  // A read-only view of `menuGroup`: the setter ignores what is written.
  r.Property<Ref<GameMenu>>(
      "MenuGroup", [this] { return menuGroup; }, [](const Ref<GameMenu>&) {});
}

// `IsMultiballPush` is a second name for `AllowUserMultiballPush`; reads and writes of either
// reach the same flag.
void GameManager::Describe(ClassBuilder& t) {
  t.Method("CreateBall", &GameManager::CreateBall)
      .Method("CheckPushState", &GameManager::CheckPushState)
      .Method("doBallInfinity", &GameManager::doBallInfinity)
      .Method("PointGoal", &GameManager::PointGoal)
      .Method("CheckLevelState", &GameManager::CheckLevelState)
      .Method("WinLevel", &GameManager::WinLevel)
      .Method("GameOverByTime", &GameManager::GameOverByTime)
      .Method("GameOverByHole", &GameManager::GameOverByHole)
      .StaticMethod("OnRuntimeMethodLoad", &GameManager::OnRuntimeMethodLoad)
      .Static("_Instance", &GameManager::_Instance)
      .Static("GameBallPushStarted", &GameManager::GameBallPushStarted)
      .Static("Ball_user_manipulation", &GameManager::Ball_user_manipulation)
      .Static("AllowUserMultiballPush", &GameManager::AllowUserMultiballPush)
      .StaticProperty<bool>(
          "IsMultiballPush", [] { return GameManager::AllowUserMultiballPush; },
          [](bool v) { GameManager::AllowUserMultiballPush = v; })
      .Summary("The level driver: level clock, level-state check, ball creation and ball infinity.");
}
