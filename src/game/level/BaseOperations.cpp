/*
 * Decides when a level ends and carries out the special effects of holes. CheckLevelState is the
 * repeated path, comparing score and clock with the rules; PointGoal is the path from a hole and
 * can end the level at once. Both finish in one of the three end methods, which open a menu
 * container and set the driver's `IsGameEnded`. The level's objects are fetched through `owner_`
 * at each use.
 */
#include "game/level/BaseOperations.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "game/audio/AudioCollection.h"
#include "game/ball/Ball.h"
#include "game/hazards/PlayerManipulatedSnails.h"
#include "game/holes/BaseHoleObject.h"
#include "game/level/GameConditions.h"
#include "game/level/GameManager.h"
#include "game/level/LevelObjects.h"
#include "game/level/PlayerStats.h"
#include "game/menus/GameMenu.h"
#include "game/tooltips/tooltipEvent.h"

namespace {
constexpr float kPopupSeconds = 4.f;

void PlaySound(const char* snd) {
  if (AudioCollection* sounds = LevelObjects::Sounds()) sounds->play(snd, false);
}
void PlayOnce(const char* snd, const char* trigger) {
  if (AudioCollection* sounds = LevelObjects::Sounds()) sounds->OneTriggeredPlay(snd, trigger);
}
}  // namespace

// Returns the address of the menu's own Ref rather than the object in it, so that ReachedTarget
// can replace what the slot holds.
Ref<GameObject>* BaseOperations::HudTemplate(Ref<GameObject> BaseHudMenu::*slot) const {
  GameMenu* menu = owner_.menuGroup.get();
  return menu ? &(menu->hudElements.*slot) : nullptr;
}

GameObject* BaseOperations::ShowPopup(const Ref<GameObject>* slot) {
  GameObject* original = slot ? slot->get() : nullptr;
  // CancelPoints and AddTime leave the inactive template in its slot, so two of their pop-ups
  // within 4 s are both shown.
  if (!original || original->activeSelf()) return nullptr;
  GameObject* parent = original->parent();
  GameObject* copy = Object::Instantiate(*original, parent ? &parent->transform() : nullptr);
  if (!copy) return nullptr;
  copy->SetActive(true);
  Object::Destroy(copy, kPopupSeconds);
  return copy;
}

void BaseOperations::CheckLevelState() {
  PlayerStats* stats = owner_.Stats.get();
  GameConditions* rules = owner_.LevelConditions.get();
  if (!stats || !rules) return;
  if (stats->CanLevelFinish()) ReachedTarget();
  if (stats->time < rules->added_levelTime) return;
  // A survival level is won by lasting to the limit, whatever the score and even with a ball in
  // play.
  if (rules->isSurvivalLevel) {
    WinLevel();
    return;
  }
  // Reached at every check while a late ball is still rolling, hence the triggered play instead of
  // PlaySound.
  PlayOnce("3bells", "bellSnd");
  // A ball still in play may yet score; the next tick looks again.
  if (GameManager::GameBallPushStarted) return;
  if (stats->CanLevelFinish())
    WinLevel();
  else
    GameOverByTime();
}

// Uses the statistics and the rules without a null test, so it may be called only after
// CheckLevelState has tested both.
void BaseOperations::ReachedTarget() {
  PlayerStats& stats = *owner_.Stats;
  GameConditions& rules = *owner_.LevelConditions;
  if (!rules.isVelocityLevel) stats.time -= static_cast<float>(rules.additionalLevelTime);
  PlayOnce("ptwiiing-Vanto-8805_hifi", "ScoreSnd");
  Ref<GameObject>* slot = HudTemplate(&BaseHudMenu::LevelCompletedText);
  GameObject* copy = ShowPopup(slot);
  // Also null while an earlier copy is still active in the slot; leaving here keeps the holes from
  // being reverted again.
  if (!copy) return;
  // The copy takes the template's place: while it lives it is active, then the slot empties,
  // so this pop-up and its tooltip come once per level.
  *slot = copy;
  tooltipEvent::ShowEndGameTooltip();
  if (rules.isMultiBallToHoleLevel) BaseHoleObject::DoRevertHolesToInitalState();
}

void BaseOperations::PointGoal(BaseHoleObject* holeObject, PointTargetType BonusType) {
  GameConditions* rules = owner_.LevelConditions.get();
  switch (BonusType) {
    case PointTargetType::_10pt:
      // `IsWinVelocityLevel` is set by GameConditions::CheckForWinLevels. The points are worked
      // out before WinLevel opens the completion menu.
      if (rules && rules->IsWinVelocityLevel && rules->isVelocityLevel) {
        rules->levelVelocity.CalculateVelocityLevelPoints();
        WinLevel();
      }
      break;
    case PointTargetType::_planeBonus:
      PlaneBonus(holeObject);
      break;
    case PointTargetType::_cancellpoints:
      CancelPoints();
      break;
    case PointTargetType::_addtime:
      AddTime();
      break;
    case PointTargetType::_powerAdd:
      PowerAdd(holeObject);
      break;
    case PointTargetType::_gameOver:
      GameOverByHole();
      break;
    case PointTargetType::GoldGameFinish:
      WinLevel();
      break;
    default:
      break;
  }
}

// Only Plane and BigBall start something here; the other bonus kinds pass through without effect.
void BaseOperations::PlaneBonus(BaseHoleObject* hole) {
  if (!hole) return;
  if (hole->bonusType == BonusHoleType::Plane) {
    if (GameMenu* menu = owner_.menuGroup.get()) menu->ActivatePlaneHud();
  } else if (hole->bonusType == BonusHoleType::BigBall) {
    if (PlayerManipulatedSnails* snails = owner_.ManipulatedSnails.get()) snails->enableBigBallPushing();
  }
}

void BaseOperations::CancelPoints() {
  PlayerStats* stats = owner_.Stats.get();
  GameConditions* rules = owner_.LevelConditions.get();
  if (!stats || !rules) return;
  stats->currScore = 0;  // directly: the score callbacks run at the next addScore
  PlaySound("idg-zoop-intermed-2814_hifi");
  ShowPopup(HudTemplate(&BaseHudMenu::ResetPointsText));
  BaseHoleObject* rejected = rules->rejectedPointsHole.get();
  // The score is already cleared by now; only the change of the hole's kind depends on the curve
  // and the hole.
  if (rules->changeHoleCurve.keys().empty() || !rejected) return;
  // At 45 s of a 60 s limit a quarter remains, so the curve is read at 0.75. Added time raises the
  // limit and so moves this position back.
  float elapsed = 1.f - rules->RemainingTimeFraction(stats->time);
  rejected->ChangeHoleType(rules->changeHoleCurve.Evaluate(elapsed));
}

void BaseOperations::AddTime() {
  PlayerStats* stats = owner_.Stats.get();
  GameConditions* rules = owner_.LevelConditions.get();
  if (!stats || !rules) return;
  // With a 60 s limit and 10 s to add, the limit becomes 70 when 40 s have passed; at 62 s the
  // clock goes back to 52 instead.
  float extra = BaseHoleObject::TimeToAddByHole;
  // At the limit the clock has stopped: lowering the elapsed time gives the same time left.
  if (stats->time >= rules->added_levelTime)
    stats->time -= extra;
  else
    rules->added_levelTime += extra;
  ShowPopup(HudTemplate(&BaseHudMenu::TimeAddedText));
}

void BaseOperations::PowerAdd(BaseHoleObject* hole) {
  // The sound plays even without a hole, but the ball's power then stays unchanged.
  if (hole) Ball::ChangeBallPower(hole->power_add_multipler);
  PlaySound("pickup_powerup");
}

void BaseOperations::WinLevel() {
  if (GameMenu* menu = owner_.menuGroup.get()) menu->LevelCompleteContainer();
  // Set with or without a menu, since GameConditions::VelocityRoutine also stops on this flag.
  owner_.IsGameEnded = true;
}

void BaseOperations::GameOverByTime() {
  if (GameMenu* menu = owner_.menuGroup.get())
    menu->GameOverContainer(menu->allow_TimeAdsRetry && !menu->IsCanLevelRewardDictionary());
  owner_.IsGameEnded = true;
}

void BaseOperations::GameOverByHole() {
  if (GameMenu* menu = owner_.menuGroup.get()) menu->GameOverContainerHole();
  owner_.IsGameEnded = true;
}
