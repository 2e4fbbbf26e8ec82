/*
 * Runs a hole from set-up to scoring. DoSetHoleParameters turns _type into points, icon, symbol,
 * tint and routines, and is run again whenever the kind changes. A launched player ball entering
 * the hole is scored and destroyed, while a small ball can first activate a hole whose real kind
 * is parked in _dest_type. Switch checks subscribed to the score list may change the kind later.
 * Bad holes also run a timed pull area, opened or closed by flags that the child-area handlers
 * set.
 */
#include "game/holes/BaseHoleObject.h"

#include <algorithm>
#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflector.h"
#include "engine/core/RunStatics.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PointEffector2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio/AudioCollection.h"
#include "game/ball/Ball.h"
#include "game/ball/ManipulatedBall.h"
#include "game/hazards/OneTrigger.h"
#include "game/holes/CoinContainer.h"
#include "game/holes/PopupPointsText.h"
#include "game/level/GameConditions.h"
#include "game/level/GameManager.h"
#include "game/level/LevelObjects.h"
#include "game/level/PlayerStats.h"

HOLESHOT_COMPONENT(BaseHoleObject);
HOLESHOT_RUN_STATICS(BaseHoleObject);

namespace {
constexpr float kTintDelay = 0.1f;  // real seconds before the tint shows
constexpr float kTintBlend = 0.5f;  // half-way between white and the kind's colour
// Seconds for which one colour stays, so white and gold together take 4 s.
constexpr float kGoldBlinkPeriod = 2.f;
constexpr float kEffectLifetime = 2.f;
constexpr float kOutlineShown = 3.f;
constexpr float kOutlineHidden = 5.f;
constexpr float kVelocityWarningDelay = 0.1f;
constexpr float kCurveScale = 105.f;
constexpr Color kYellow{1.f, 0.9215686f, 0.01568628f, 1.f};
constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1.f};
constexpr Color kGold{1.f, 0.8435294f, 0.1912941f, 1.f};
constexpr float kPullRest = 1.5f;  // seconds between a pull period and the next waves
constexpr float kPullWaves = 2.f;  // seconds the waves warn before a pull period
constexpr float kPullTick = 0.1f;  // the force fades and the drag follows the ball in these steps

using Kind = PointTargetType;

void PlayHoleSound(const char* snd) {
  if (AudioCollection* sounds = LevelObjects::Sounds()) sounds->play(snd, false);
}

bool IsLaunchedBall(GameObject& object) {
  const Ball* ball = object.GetComponent<Ball>();
  return ball && ball->isPushed;
}
}  // namespace

/// The switch check as a score callback; a named type so that one subscription can be found again.
struct BaseHoleObject::SwitchCheck {
  // Identifies the subscription when it is searched for, and turns the call into a no-op once the
  // hole is gone.
  Ref<BaseHoleObject> hole;
  void operator()() const {
    if (BaseHoleObject* h = hole.get()) h->DoCheckActualThisHole();
  }
};

// --- set-up ---

void BaseHoleObject::ResetForNewRun() { TimeToAddByHole = 10.f; }

void BaseHoleObject::Start() {
  // The mouth is drawn by the coin and the symbol; the hole's own sprite only carries the tint.
  if (auto* own = GetComponent<SpriteRenderer>()) own->SetEnabled(false);
  GameConditions* rules = LevelObjects::Rules();
  // On such a level the hole poses as a plain _10pt hole and its real kind waits in _dest_type
  // until a small ball arrives. Plane holes keep their kind, and OnTriggerEnter2D leaves them out
  // in the same way.
  if (rules && rules->isMultiBallToHoleLevel && _type != Kind::_planeBonus) {
    _dest_type = _type;
    _type = Kind::_10pt;
    // The lifetime 0 keeps the outline until ActivateBySmallBall destroys it.
    HighlightOutlinePrefabInstanced = Spawn(HighlightOutlinePrefab, true, 0.f);
    StartRoutine(HighlightRoutine());
  }
  // Comes last because the set-up reads _type, which the lines above may have replaced.
  DoSetHoleParameters();
}

void BaseHoleObject::DoSetHoleParameters() {
  // The set-up may run many times on one hole, so the warning icon of the previous kind is removed
  // first.
  if (GameObject* icon = InstancedObject.get()) Object::Destroy(icon);
  InstancedObject = nullptr;
  // One value is shared by the holes, so the set-up that ran last decides it.
  if (TimeToAddByHole != timeToAddFromHole) TimeToAddByHole = timeToAddFromHole;
  GameConditions* rules = LevelObjects::Rules();
  switch (_type) {
    case Kind::random:
      // The drawn kind replaces random for good. The draw list does not contain random, so the
      // nested call goes one level deep, and returning after it keeps the symbol and tint from
      // being set twice.
      _type = RandEnumSell();
      DoSetHoleParameters();
      return;
    case Kind::_10pt:
      PointsAmount = 10;
      if (rules && rules->isVelocityLevel) StartRoutine(VelocityWarningRoutine());
      if (rules && rules->haveFinishedGameHole) SubscribeSwitchCheck();
      break;
    case Kind::_25pt:
    case Kind::_100pt:
    case Kind::_50pt:
      PointsAmount = _type == Kind::_25pt ? 25 : (_type == Kind::_50pt ? 50 : 100);
      // An amount is assigned just for the 10, 25, 50 and 100 kinds; for the others PointsAmount
      // keeps its earlier value.
      if (isOneBonus) SubscribeSwitchCheck();
      break;
    case Kind::_cancellpoints:
      SetUpBadHole(false);
      break;
    case Kind::_addtime:
      if (!(rules && rules->hugeTimeLevel) && !DisableBonusChange) SubscribeSwitchCheck();
      break;
    case Kind::_gameOver:
      SetUpBadHole(true);
      break;
    case Kind::GoldGameFinish:
      StartRoutine(GoldBlinkRoutine());
      break;
    case Kind::_planeBonus:
    case Kind::_powerAdd:
    case Kind::_10ptGoldGameFinish:
      break;
  }
  if (SpriteRenderer* symbol = kindSymbol.get()) symbol->sprite = SymbolOf(_type, bonusType);
  StartRoutine(TintRoutine(BaseColorOf(_type)));
}

void BaseHoleObject::SetUpBadHole(bool disableArea) {
  ShowWarningIcon();
  PointEffector2D* area = AreaGameOver.get();
  // Without a pull area a bad hole is merely marked by its icon.
  if (!area) return;
  // A game-over hole starts with its pull switched off; PullAreaSwitch turns it on during a pull
  // period.
  if (disableArea) area->SetEnabled(false);
  StartRoutine(PullAreaCycle());
  // Companion ghosts fly through the hole's surroundings and must never be drawn in.
  Collider2D* areaCollider = area->GetComponent<Collider2D>();
  if (!areaCollider) return;
  for (GameObject* ghost : GameObject::FindGameObjectsWithTag("FriendCompGhost"))
    if (auto* ghostCollider = ghost->GetComponent<Collider2D>())
      Physics2D::IgnoreCollision(ghostCollider, areaCollider);
}

void BaseHoleObject::ShowWarningIcon() { InstancedObject = Spawn(WarningIconPrefab, true, 0.f); }

PointTargetType BaseHoleObject::RandEnumSell() {
  static constexpr std::array<Kind, 9> kDrawable{Kind::_10pt,     Kind::_25pt,       Kind::_50pt,
                                                 Kind::_100pt,    Kind::_addtime,    Kind::_cancellpoints,
                                                 Kind::_gameOver, Kind::_planeBonus, Kind::_powerAdd};
  // The 9 is the size of the list and must change with it. The two gold kinds and random itself
  // are left out of the draw.
  return kDrawable[static_cast<std::size_t>(Random::Range(0, 9))];
}

Color BaseHoleObject::BaseColorOf(PointTargetType kind) {
  switch (kind) {
    case Kind::_25pt:
      return kYellow;
    case Kind::_100pt:
      return Color::red();
    case Kind::_50pt:
      return {1.f, 0.f, 1.f, 1.f};
    case Kind::_planeBonus:
      return Color::green();
    case Kind::_cancellpoints:
      return kGrey;
    case Kind::_addtime:
      return {0.f, 1.f, 1.f, 1.f};
    case Kind::_powerAdd:
      return Color::blue();
    case Kind::_gameOver:
      return Color::black();
    case Kind::_10ptGoldGameFinish:
      return Color::clear();
    // White blended with white leaves the sprite untinted, as for _10pt and GoldGameFinish.
    default:
      return Color::white();
  }
}

const char* BaseHoleObject::SymbolOf(PointTargetType kind, BonusHoleType bonus) {
  switch (kind) {
    case Kind::_10pt:
      return "symbol_10";
    case Kind::_25pt:
      return "symbol_25";
    case Kind::_100pt:
      return "symbol_100";
    case Kind::_50pt:
      return "symbol_50";
    case Kind::_planeBonus:
      return bonus == BonusHoleType::BigBall ? "symbol_bigball" : "symbol_plane";
    case Kind::_cancellpoints:
      return "symbol_cancel";
    case Kind::_addtime:
      return "symbol_addtime";
    case Kind::_powerAdd:
      return "symbol_power";
    case Kind::_gameOver:
      return "symbol_gameover";
    case Kind::GoldGameFinish:
      return "symbol_gold";
    case Kind::_10ptGoldGameFinish:
      return "symbol_goldsmall";
    case Kind::random:
      break;
  }
  // Reached for random, and for a value that matches no case.
  return "symbol_random";
}

// --- kind changes ---

PointTargetType BaseHoleObject::KindFromCurveValue(float holeType) {
  // Compared as a float: truncating a huge or NaN value to int is undefined, and the bands are whole.
  float n = holeType * kCurveScale;
  // The negated test also catches NaN, which fails the comparison and so becomes _10pt. With the
  // scale of 105, an input of 0.2 gives 21 and _10pt, 0.3 gives 31.5 and _25pt, 0.5 gives 52.5 and
  // _50pt, and 1 gives 105 and _100pt.
  if (!(n >= 25.f)) return Kind::_10pt;
  if (n < 50.f) return Kind::_25pt;
  if (n < 100.f) return Kind::_50pt;
  return Kind::_100pt;
}

void BaseHoleObject::ChangeHoleType(float holeType) {
  _type = KindFromCurveValue(holeType);
  DoSetHoleParameters();
}

// Applies to holes that a small ball activated and the player ball then hit, since IsHoleActivated
// is set by that second step.
void BaseHoleObject::DoRevertHolesToInitalState() {
  for (BaseHoleObject* hole : Object::FindObjectsOfType<BaseHoleObject>()) {
    if (!hole->IsHoleActivated) continue;
    // The real kind is in place just for the set-up, so that symbol, points and tint show it.
    // Afterwards _type goes back to _10pt, the kind an activated hole carries for the rest of the
    // logic.
    hole->_type = hole->_dest_type;
    hole->DoSetHoleParameters();
    hole->_type = Kind::_10pt;
  }
}

// Switches the hole to the kind of its template hole for one of three reasons: the level's target
// score is reached, an activated hole has been scored, or a one-time bonus is used up. Otherwise
// the subscription stays and the next score change asks again.
void BaseHoleObject::DoCheckActualThisHole() {
  GameConditions* rules = LevelObjects::Rules();
  PlayerStats* stats = PlayerStats::_instance.get();
  // Reaching the target exactly is enough: a score of 50 with a target of 50 switches the hole.
  bool reachedTarget = (_type == Kind::_10pt || _type == Kind::_addtime) && stats && rules &&
                       stats->currScore >= rules->pointToLevelFinish;
  bool scoredActivated = IsHoleActivated && rules && rules->isMultiBallToHoleLevel;
  bool spentOneBonus = isOneBonus && _type != Kind::_10pt && isHoleCollided;
  if (!reachedTarget && !scoredActivated && !spentOneBonus) return;
  BaseHoleObject* templateHole = SwitchedToCoinHolePrefab.get();
  if (!templateHole) return;
  // After ActivateBySmallBall the template is the hole itself, so this leaves _type at _10pt.
  _type = templateHole->_type;
  currentHoletype = _type;
  // Must come before the set-up, which may subscribe again: the slot emptied here guarantees it a
  // free one, so the list does not grow while it may be being walked.
  UnsubscribeSwitchCheck();
  DoSetHoleParameters();
}

void BaseHoleObject::SubscribeSwitchCheck() {
  PlayerStats* stats = PlayerStats::_instance.get();
  // Nothing is remembered for later: without player statistics at this moment the hole gets no
  // switch check.
  if (!stats) return;
  // A switch empties its own slot before the new kind's set-up subscribes: taking the first empty
  // slot puts that subscription behind the running check, so it takes effect from the next score
  // on instead of re-running (and re-switching) inside the same one.
  for (auto& callback : stats->onScoreChangedCallback) {
    if (!callback) {
      callback = SwitchCheck{this};
      return;
    }
  }
  // Reached when the list has no empty slot. Existing checks of this hole are not looked for, so
  // two calls make two subscriptions.
  stats->onScoreChangedCallback.push_back(SwitchCheck{this});
}

void BaseHoleObject::UnsubscribeSwitchCheck() {
  PlayerStats* stats = PlayerStats::_instance.get();
  if (!stats) return;
  // The slot is emptied rather than erased: the score callbacks may be running over this very list,
  // and erasing would shift the next hole's check out of that run.
  for (auto& callback : stats->onScoreChangedCallback) {
    // target gives null for an empty slot and for a callback of another type, so foreign
    // subscribers are passed over.
    const SwitchCheck* check = callback.target<SwitchCheck>();
    if (check && check->hole == this) {
      callback = nullptr;
      // Ends at the first match; a second subscription of the same hole would stay.
      return;
    }
  }
}

// Counts this hole's own checks, so a result above 1 means that it is subscribed more than once.
int BaseHoleObject::SwitchSubscriptionCount() const {
  PlayerStats* stats = PlayerStats::_instance.get();
  if (!stats) return 0;
  int count = 0;
  for (auto& callback : stats->onScoreChangedCallback) {
    const SwitchCheck* check = callback.target<SwitchCheck>();
    if (check && check->hole == this) ++count;
  }
  return count;
}

// --- scoring ---

void BaseHoleObject::OnTriggerEnter2D(Collider2D& other) {
  // The flag limits activation to one small ball per hole; later ones pass without effect.
  if (other.CompareTag("PyramidBalls") && !OneTimeHoleChanged && _type != Kind::_planeBonus) ActivateBySmallBall(other);
  // A ball that has not been launched yet may touch the hole without scoring.
  if (other.CompareTag("PlayerBall") && IsLaunchedBall(other.gameObject())) ScoreByPlayerBall(other);
}

// Reveals the parked kind but leaves _type at _10pt. With _dest_type at _50pt, the set-up sets 50
// points and the matching symbol, then _type returns to _10pt; a later player ball brings 50
// points while PointGoal is told _10pt.
void BaseHoleObject::ActivateBySmallBall(Collider2D& smallBall) {
  OneTimeHoleChanged = true;
  _type = _dest_type;
  DoSetHoleParameters();
  // A random destination has just been drawn: keep the drawn kind, so that the hole reports it
  // and the revert at level completion shows the kind that was scored, not a fresh draw.
  _dest_type = _type;
  _type = Kind::_10pt;
  // Makes the hole its own switch template, so a later switch check does not bring in the kind of
  // another hole.
  SwitchedToCoinHolePrefab = this;
  if (GameObject* outline = HighlightOutlinePrefabInstanced.get()) Object::Destroy(outline);
  PlayHoleSound("ActivateHole");
  Spawn(GoalPrefab, true, kEffectLifetime);
  currentHoletype = _dest_type;
  Rigidbody2D* body = smallBall.attachedRigidbody();
  // The collider may sit on a child, so the object holding the body is destroyed where there is
  // one.
  Object::Destroy(body ? static_cast<Object*>(&body->gameObject()) : &smallBall.gameObject());
}

void BaseHoleObject::ScoreByPlayerBall(Collider2D& ball) {
  Log::Info("Ball hole collided!");
  // Set ahead of the scoring, so a switch check run by the score change already sees a one-time
  // bonus as used.
  isHoleCollided = true;
  if (OneTimeHoleChanged) {
    IsHoleActivated = true;
    // Subscribed before the points are added, so that the score change made by this very goal can
    // trigger the check.
    SubscribeSwitchCheck();
  }
  // Told first, while the hole still has the kind the ball fell into.
  if (GameManager* gm = GameManager::_Instance.get()) gm->_baseOperations.PointGoal(this, _type);
  // The kind is read afresh at each step: the effect and the switch checks may re-kind the hole.
  if (_type != Kind::_cancellpoints && _type != Kind::_gameOver) {
    PopupPointsText::ShowCopy(static_cast<float>(PointsAmount), transform().position(), true);
    if (PlayerStats* stats = PlayerStats::_instance.get()) stats->addScore(PointsAmount);
  }
  if (_type != Kind::_planeBonus && _type != Kind::_cancellpoints && _type != Kind::_gameOver) PlayHoleSound("find");
  Spawn(GoalPrefab, true, kEffectLifetime);
  if (auto* playerBall = ball.GetComponentInParent<Ball>()) playerBall->BallDestroy(DestroyType::enGOAL);
  HideAfterScoring();
  // Placed by the prefab's own position, unlike the goal effect, which appears at the hole.
  Spawn(GoldHoleStarEffect, false, kEffectLifetime);
}

void BaseHoleObject::HideAfterScoring() {
  GameObject* hidding = HiddingArea.get();
  // A hole without a cover stays visible and active after a goal.
  if (!hidding) return;
  gameObject().SetActive(false);
  if (GameObject* container = assignedContainerObject.get()) container->SetActive(false);
  hidding->SetActive(true);
}

// Returns null when there is no original or the copy fails. A lifetime of 0 leaves the copy for
// the caller to remove; the goal effects pass 2 and go by themselves.
GameObject* BaseHoleObject::Spawn(const Ref<GameObject>& original, bool atHole, float lifetime) {
  GameObject* source = original.get();
  if (!source) return nullptr;
  GameObject* copy = atHole ? Object::Instantiate(*source, transform().position(), transform().rotation())
                            : Object::Instantiate(*source);
  if (!copy) return nullptr;
  // The original may be an inactive template, whose copy would otherwise stay hidden.
  copy->SetActive(true);
  if (lifetime > 0.f) Object::Destroy(copy, lifetime);
  return copy;
}

// --- child areas and the pull area ---

namespace {
// Tells the two child areas apart by the tag of the object that passed the event on.
bool SentByInnerArea() {
  GameObject* sender = OneTrigger::GetSender();
  return sender && sender->CompareTag("TriggerHole");
}

void SetActiveIfAny(const Ref<GameObject>& object, bool active) {
  if (GameObject* o = object.get()) o->SetActive(active);
}
/// A big ball the player has put down; one still following the finger is not lying anywhere.
bool IsPlacedBigBall(GameObject& object) {
  const ManipulatedBall* big = ManipulatedBall::Of(object);
  return big && big->IsPlaced();
}
}  // namespace

void BaseHoleObject::TriggerEnter2D(Collider2D& col) {
  // The sender is shared state, so it is read before other code gets a chance to change it.
  bool innerArea = SentByInnerArea();
  if (col.CompareTag("PlayerBall")) {
    PlayerBallEntered(col, innerArea);
    return;
  }
  GameObject& object = col.gameObject();
  // Counts just a solid, placed big ball in the inner area of a hole that has a pull area; a ball
  // still being dragged does not close the hole.
  if (col.isTrigger || !innerArea || !AreaGameOver || !IsPlacedBigBall(object)) return;
  // A big ball with several colliders is one ball lying in the hole.
  if (std::ranges::any_of(ColidedBalls, [&](const Ref<GameObject>& ball) { return ball.get() == &object; })) return;
  // Read before the ball is added: the first ball starts the watcher, and further balls join the
  // list it already follows.
  bool firstBall = ColidedBalls.empty();
  ColidedBalls.emplace_back(&object);
  if (firstBall) StartRoutine(BigBallWatcher());
}

void BaseHoleObject::TriggerExit2D(Collider2D& col) {
  bool innerArea = SentByInnerArea();
  if (col.CompareTag("PlayerBall")) {
    PlayerBallLeft(innerArea);
    return;
  }
  GameObject& object = col.gameObject();
  if (IsPlacedBigBall(object))
    std::erase_if(ColidedBalls, [&](const Ref<GameObject>& ball) { return ball.get() == &object; });
}

void BaseHoleObject::PlayerBallEntered(Collider2D& ball, bool innerArea) {
  MagnetHoleTargetCollisionObject = &ball.gameObject();
  // A big ball in the hole shuts the pull as the player ball comes near. BigBallWatcher lifts this
  // once the list is empty.
  if (!ColidedBalls.empty()) EnableTriggerdEffectorArea = false;
  if (innerArea) EffectorTriggerAreaActivated = true;
}

void BaseHoleObject::PlayerBallLeft(bool innerArea) {
  MagnetHoleTargetCollisionObject = nullptr;
  if (innerArea) EffectorTriggerAreaActivated = false;
}

bool BaseHoleObject::PullAreaOpen() const {
  // A hole that balls cannot close pulls throughout the period. Otherwise the player ball must be
  // in the inner area and no big ball may have shut the pull.
  return !canBeClosedByBall || (EnableTriggerdEffectorArea && EffectorTriggerAreaActivated);
}

Routine BaseHoleObject::BigBallWatcher() {
  co_await NextFrame();
  for (;;) {
    if (ColidedBalls.empty()) {
      EnableTriggerdEffectorArea = true;
      co_return;
    }
    // A big ball destroyed while lying in the hole may send no exit, so dead entries are dropped
    // here; otherwise the list might not become empty and the pull would stay shut.
    std::erase_if(ColidedBalls, [](const Ref<GameObject>& ball) { return !ball; });
    co_await NextFrame();
  }
}

// After the start delay, a round is 1.5 s of rest, 2 s of warning waves and then the pull itself.
// An inactive hole ends the routine at the start of the next round.
Routine BaseHoleObject::PullAreaCycle() {
  co_await Seconds(DelayMagnetActivateAfterGameStart);
  for (;;) {
    if (!gameObject().activeInHierarchy()) co_return;
    co_await Seconds(kPullRest);
    SetActiveIfAny(AreaWavesAfterMagnetActivation, true);
    co_await Seconds(kPullWaves);
    SetActiveIfAny(AreaWavesAfterMagnetActivation, false);
    SetActiveIfAny(MagnetIconActivation, true);
    // Must be set before PullAreaSwitch starts, because that routine runs for as long as the flag
    // holds and would otherwise end at once.
    enableEffectorGameover = true;
    StartRoutine(PullAreaSwitch());
    // A part step is cut off: 0.25 s gives 2 ticks. With 0 ticks the loop is skipped, so the
    // division by ticks below does not happen.
    const int ticks = static_cast<int>(MagnetWavesTimeActivity / kPullTick);
    // Kept so that it can be restored after the fade; otherwise the next round would start from
    // the weakened force.
    const float force = AreaGameOver ? AreaGameOver->forceMagnitude : 0.f;
    Ref<Rigidbody2D> body;
    // The ball is looked up once per period, so one that comes in later is pulled by the area but
    // its drag is left alone.
    if (GameObject* ball = MagnetHoleTargetCollisionObject.get()) {
      Collider2D* collider = ball->GetComponent<Collider2D>();
      body = collider ? collider->attachedRigidbody() : ball->GetComponent<Rigidbody2D>();
    }
    const float ownDrag = body ? body->drag : 0.f;
    const Vec2 hole = transform().position();
    for (int i = 0; i < ticks; ++i) {
      Vec2 towardsHole;
      if (MagnetHoleTargetCollisionObject && body) towardsHole = (hole - body->position()).normalized();
      // Fades the force in equal steps: with 30 ticks it is full at i = 0, half at i = 15 and a
      // thirtieth at i = 29.
      if (PointEffector2D* area = AreaGameOver.get())
        area->forceMagnitude = force * (1.f - static_cast<float>(i) / static_cast<float>(ticks));
      co_await Seconds(kPullTick);
      // Target and body are tested again because the ball may have left or been destroyed during
      // the wait.
      if (MagnetHoleTargetCollisionObject && body && Vec2::Distance(body->position(), hole) < Cicre_radius)
        DampCirclingBall(*body, towardsHole, ownDrag);
    }
    // Gives the ball its own drag back even if it has left the area meanwhile.
    if (body) body->drag = ownDrag;
    if (PointEffector2D* area = AreaGameOver.get()) area->forceMagnitude = force;
    // Ends PullAreaSwitch, which then turns the area off.
    enableEffectorGameover = false;
    SetActiveIfAny(MagnetIconActivation, false);
  }
}

void BaseHoleObject::DampCirclingBall(Rigidbody2D& body, Vec2 towardsHole, float ownDrag) {
  // Full drag for a ball going round the hole, none for one heading in or out: the ball spirals in.
  float d = Vec2::Dot(body.velocity().normalized(), towardsHole);
  // The share of the velocity that points at the hole blends between the two drags: with
  // holeWavesDrag 2, own drag 0 and d = 0.25 the result is 1.5. A ball moving away keeps its own
  // drag, and min guards against rounding above 1.
  body.drag = d > 0.f ? holeWavesDrag + (ownDrag - holeWavesDrag) * std::min(d, 1.f) : ownDrag;
}

Routine BaseHoleObject::PullAreaSwitch() {
  while (enableEffectorGameover) {
    // Asked again each frame, so the pull follows the balls as they enter and leave during the
    // period.
    if (PointEffector2D* area = AreaGameOver.get()) area->SetEnabled(PullAreaOpen());
    co_await NextFrame();
  }
  if (PointEffector2D* area = AreaGameOver.get()) area->SetEnabled(false);
  co_await NextFrame();
}

// --- visual routines ---

SpriteRenderer* BaseHoleObject::TintTarget() const {
  // The coin's sprite is preferred; the hole's own is the fallback when there is no container, no
  // coin component or no coin sprite.
  if (GameObject* container = assignedContainerObject.get())
    if (auto* coin = container->GetComponent<CoinContainer>())
      if (SpriteRenderer* sprite = coin->CoinSprite()) return sprite;
  return GetComponent<SpriteRenderer>();
}

void BaseHoleObject::SetTint(Color color) {
  if (SpriteRenderer* target = TintTarget()) target->color = color;
}

Routine BaseHoleObject::TintRoutine(Color chosen) {
  co_await RealSeconds(kTintDelay);
  // The target is looked up after the delay, so a container assigned meanwhile gets the tint.
  // Half-way from white, the _50pt colour (1, 0, 1) becomes (1, 0.5, 1).
  SetTint(Color::Lerp(Color::white(), chosen, kTintBlend));
}

Routine BaseHoleObject::GoldBlinkRoutine() {
  bool gold = false;
  while (gameObject().activeInHierarchy()) {
    gold = !gold;
    SetTint(gold ? kGold : Color::white());
    co_await Seconds(kGoldBlinkPeriod);
  }
}

// Blinks the outline until it is destroyed: 3 s shown, about 1 s fading out, 5 s hidden and about
// 1 s fading in, roughly 10 s in all.
Routine BaseHoleObject::HighlightRoutine() {
  co_await NextFrame();
  GameObject* outline = HighlightOutlinePrefabInstanced.get();
  // The picture to fade belongs to the outline's first child; without one the outline just stays
  // as it is.
  if (!outline || outline->children().empty()) co_return;
  Ref<SpriteRenderer> sprite = outline->children().front()->GetComponent<SpriteRenderer>();
  if (!sprite) co_return;
  // Remembered before the first fade, because the sprite's colour is overwritten from then on.
  const Color full = sprite->color;
  const Color clear{1.f, 1.f, 1.f, 0.f};
  auto show = [&](float fade) {
    // The outline can vanish between two frames of a fade, so both references are tested at each
    // step.
    if (HighlightOutlinePrefabInstanced && sprite) sprite->color = Color::Lerp(clear, full, fade);
  };
  while (HighlightOutlinePrefabInstanced) {
    co_await Seconds(kOutlineShown);
    for (float fade = 1.f; fade > 0.f;) {
      fade -= Time::deltaTime;
      show(fade);
      co_await NextFrame();
    }
    co_await Seconds(kOutlineHidden);
    for (float fade = 0.f; fade < 1.f;) {
      fade += Time::deltaTime;
      show(fade);
      co_await NextFrame();
    }
  }
}

Routine BaseHoleObject::VelocityWarningRoutine() {
  ShowWarningIcon();
  // Holds on to the icon made here; InstancedObject may later refer to the icon of a newer set-up,
  // which this routine must not touch.
  Ref<GameObject> icon = InstancedObject;
  co_await Seconds(kVelocityWarningDelay);
  // A later set-up destroys the icon; this routine then has nothing left to show.
  while (gameObject().activeInHierarchy() && icon) {
    // The warning shows while the level's velocity marker is not set, and comes back if the marker
    // is cleared.
    if (GameConditions* rules = LevelObjects::Rules()) icon->SetActive(!rules->IsWinVelocityLevelMarker);
    co_await NextFrame();
  }
}

// --- reflection ---

void BaseHoleObject::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("_type", _type);
  r.Field("bonusType", bonusType);
  r.Field("isOneBonus", isOneBonus);
  r.Field("DisableBonusChange", DisableBonusChange);
  r.Field("timeToAddFromHole", timeToAddFromHole);
  r.Field("power_add_multipler", power_add_multipler);
  r.Field("SwitchedToCoinHolePrefab", SwitchedToCoinHolePrefab);
  r.Field("WarningIconPrefab", WarningIconPrefab);
  r.Field("HiddingArea", HiddingArea);
  r.Field("GoalPrefab", GoalPrefab);
  r.Field("GoldHoleStarEffect", GoldHoleStarEffect);
  r.Field("HighlightOutlinePrefab", HighlightOutlinePrefab);
  r.Field("AreaGameOver", AreaGameOver);
  r.Field("canBeClosedByBall", canBeClosedByBall);
  r.Field("holeWavesDrag", holeWavesDrag);
  r.Field("Cicre_radius", Cicre_radius);
  r.Field("DelayMagnetActivateAfterGameStart", DelayMagnetActivateAfterGameStart);
  r.Field("AreaWavesAfterMagnetActivation", AreaWavesAfterMagnetActivation);
  r.Field("MagnetIconActivation", MagnetIconActivation);
  r.Field("kindSymbol", kindSymbol);
  r.State("PointsAmount", PointsAmount);
  r.State("currentHoletype", currentHoletype);
  r.State("enableEffectorGameover", enableEffectorGameover);
  r.State("MagnetHoleTargetCollisionObject", MagnetHoleTargetCollisionObject);
  r.State("EffectorTriggerAreaActivated", EffectorTriggerAreaActivated);
  r.State("ColidedBalls", ColidedBalls);
  r.State("EnableTriggerdEffectorArea", EnableTriggerdEffectorArea);
  r.State("MagnetWavesTimeActivity", MagnetWavesTimeActivity);
  r.State("_dest_type", _dest_type);
  r.State("OneTimeHoleChanged", OneTimeHoleChanged);
  r.State("IsHoleActivated", IsHoleActivated);
  r.State("isHoleCollided", isHoleCollided);
  r.State("InstancedObject", InstancedObject);
  r.State("HighlightOutlinePrefabInstanced", HighlightOutlinePrefabInstanced);
  r.State("assignedContainerObject", assignedContainerObject);
  // Reports currentHoletype, not _type: after activation it holds the revealed kind, while _type
  // is back at _10pt. The empty setter discards writes, as it does for the three properties that
  // follow.
  r.Property<PointTargetType>(
      "HoleType", [this] { return currentHoletype; }, [](PointTargetType) {});
  r.Property<int>(
      "HolePushCost", [this] { return PointsAmount; }, [](int) {});
  r.Property<BonusHoleType>(
      "BonusType", [this] { return bonusType; }, [](BonusHoleType) {});
  r.Property<float>(
      "Power_add_multiply", [this] { return power_add_multipler; }, [](float) {});
  // The one property here that accepts writes: it links the hole to the container whose coin takes
  // the tint and which is hidden after a goal.
  r.Property<Ref<GameObject>>(
      "AssignedContainerObject", [this] { return assignedContainerObject; },
      [this](const Ref<GameObject>& v) { assignedContainerObject = v; });
}

void BaseHoleObject::Describe(ClassBuilder& t) {
  t.Method("ChangeHoleType", &BaseHoleObject::ChangeHoleType)
      .Method("DoSetHoleParameters", &BaseHoleObject::DoSetHoleParameters)
      .Method("DoCheckActualThisHole", &BaseHoleObject::DoCheckActualThisHole)
      .Method("SwitchSubscriptionCount", &BaseHoleObject::SwitchSubscriptionCount)
      .StaticMethod("DoRevertHolesToInitalState", &BaseHoleObject::DoRevertHolesToInitalState)
      .StaticMethod("RandEnumSell", &BaseHoleObject::RandEnumSell)
      .Static("TimeToAddByHole", &BaseHoleObject::TimeToAddByHole)
      .Summary("A hole: scores the launched player ball by its kind; kinds change during a level.");
}
