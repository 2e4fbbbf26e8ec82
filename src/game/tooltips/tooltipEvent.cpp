/*
 * Decides when a help text in a level is put on screen. Start gathers the texts, may put copies of
 * the event on objects of the same name, then starts the automatic show and the watcher for the
 * event's kind; area entry, presses and PlacedBallSignal arrive later from outside. These ways
 * meet in ShowTip, which checks isShowed, points the hand and passes the text to ToolTipManager.
 * Two watchers differ: the barrel one switches on a linked object, and the ball-start one only
 * marks the event as shown. DelayedShowTooltip and PlacedBallSignal clear isShowed so that the
 * event can show again.
 */
#include "game/tooltips/tooltipEvent.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflector.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ball/Touchable.h"
#include "game/camera/CameraMoving.h"
#include "game/hazards/ElectroforBehaviour.h"
#include "game/hazards/FireEmiter.h"
#include "game/hazards/UserClickHand.h"
#include "game/holes/BaseHoleObject.h"
#include "game/level/GameConditions.h"
#include "game/level/GameManager.h"
#include "game/level/PlayerStats.h"
#include "game/mechanisms/MagnetObj.h"
#include "game/menus/GameMenu.h"
#include "game/menus/HudContainerScript.h"

HOLESHOT_COMPONENT(tooltipEvent);

namespace {
using Kind = ToolTipManager::TooltipType;
constexpr int kEventTooltipLayer = 16;

GameMenu* EventMenu() { return GameMenu::instance(); }
// Without a menu help counts as allowed, so a scene run on its own still shows its tooltips.
bool HelpAllowed() {
  GameMenu* menu = EventMenu();
  return !menu || menu->allow_toltips;
}
// Without a menu the game counts as not active, which lets AutomaticShowTooltipUnscaled show its
// text.
bool EventGameActive() {
  GameMenu* menu = EventMenu();
  return menu && menu->gameActive;
}

/// The HUD widget whose appearance a bonus tooltip waits for; null without a kept HUD.
GameObject* HudWidgetFor(Kind kind) {
  HudContainerScript* hud = GameMenu::hudContainerScriptStatic.get();
  if (!hud) return nullptr;
  switch (kind) {
    case Kind::PlaneBonusActivate:
      return hud->buttonPlane ? &hud->buttonPlane->gameObject() : nullptr;
    case Kind::BallBonusActivate:
      return hud->buttonBallPlace ? &hud->buttonBallPlace->gameObject() : nullptr;
    case Kind::PlaneBonusSliderActivate:
      return hud->sliderPlane ? &hud->sliderPlane->gameObject() : nullptr;
    default:
      return nullptr;
  }
}
}  // namespace

// --- helpers ---

bool tooltipEvent::Active(const Ref<GameObject>& object) { return object && object->activeInHierarchy(); }

// A null reference counts as gone just like an inactive object, so the barrel and pyramid watchers
// accept both as opened.
bool tooltipEvent::Gone(const Ref<GameObject>& object) { return !Active(object); }

// Without player stats the score is 0.
int tooltipEvent::Score() {
  PlayerStats* stats = PlayerStats::_instance.get();
  return stats ? stats->currScore : 0;
}

// Without game conditions the limit is 0, which a score of 0 already meets.
int tooltipEvent::FirePointsLimit() {
  GameConditions* rules = GameConditions::instance();
  return rules ? rules->fireObjectMaxPointLImit : 0;
}

// Null when no prop is assigned or when the prop lacks the component; callers must handle both.
// The template's body is in this file, so only code here can use it.
template <class T>
T* tooltipEvent::Assigned() const {
  return AssignedTooltipObject ? AssignedTooltipObject->GetComponent<T>() : nullptr;
}

bool tooltipEvent::IsOtherTooltipShowed() {
  ToolTipManager* manager = ToolTipManager::instance();
  return manager && manager->TooltipShowed();
}

// --- start-up ---

void tooltipEvent::Start() {
  // The texts must be ready before ApplyToSimilarObjects hands them to the copies. A copy skips
  // the rebuild, which would clear the texts it was given.
  if (!sharedTexts_) RebuildTexts();
  if (!HelpAllowed())
    for (Collider2D* collider : gameObject().GetComponents<Collider2D>()) collider->SetEnabled(false);
  // A copy lives on a prop's own object, whose physics layer is the prop's business.
  if (!sharedTexts_) gameObject().layer = kEventTooltipLayer;
  cam = Camera::main();
  if (ApplyTooltipOnAllSimularObjects) ApplyToSimilarObjects();
  if (AutoShowTooltip) StartRoutine(UnscaledDelay ? AutomaticShowTooltipUnscaled() : AutomaticShowTooltip(false));
  StartWatcher();
}

// The position in TipText is the language index, so the order of the children matters. With a Text
// on the event itself, that one is index 0 and the first child with a Text is index 1; without it,
// the first such child is index 0.
void tooltipEvent::RebuildTexts() {
  TipText.clear();
  if (Text* own = GetComponent<Text>()) TipText.emplace_back(own);
  for (const auto& child : gameObject().children())
    if (Text* text = child->GetComponent<Text>()) TipText.emplace_back(text);
}

void tooltipEvent::ApplyToSimilarObjects() {
  // Similar objects are those named like the pattern: copies of one prop keep its name.
  if (!SimularPattern) return;
  const std::string name = SimularPattern->name();
  std::vector<GameObject*> similar;
  // Matches are collected first and given their component afterwards, so the scene is not changed
  // while it is being searched. Objects that already have a tooltip event keep their own.
  for (Transform* t : Object::FindObjectsOfType<Transform>()) {
    GameObject* object = &t->gameObject();
    if (object != &gameObject() && object->name() == name && !object->GetComponent<tooltipEvent>())
      similar.push_back(object);
  }
  for (GameObject* object : similar) {
    auto* copy = object->AddComponent<tooltipEvent>();
    // Start reads this flag, so it has to be set before the copy starts. Only the texts and the
    // click setting are handed over: the copy keeps the default kind and does not spread copies
    // itself.
    copy->sharedTexts_ = true;
    copy->TipText = TipText;
    copy->IsActivateByClick = IsActivateByClick;
  }
}

// Kinds without a case here have no condition to poll and rely on area entry, presses, the
// automatic show or a signal. Where a watcher needs a prop or a linked object, it is not started
// without one.
void tooltipEvent::StartWatcher() {
  switch (CurrentObjectEvent) {
    case Kind::BallStart:
      StartRoutine(BallStartWatchTooltip());
      break;
    case Kind::BushPoints:
      StartRoutine(WaitShowTooltipAfterBushPoints());
      break;
    case Kind::HoleWarn:
      if (Assigned<BaseHoleObject>()) StartRoutine(WaitShowTooltipAfterHoleWarnActive());
      break;
    case Kind::Barrel:
      if (ActivateOtherTooltip) StartRoutine(WaitShowTooltipAfterBarrelOpened());
      break;
    case Kind::fire:
      if (Assigned<FireEmiter>()) StartRoutine(WaitShowTooltipAfterFireEnded());
      break;
    case Kind::PlaneBonusActivate:
    case Kind::BallBonusActivate:
    case Kind::PlaneBonusSliderActivate:
      StartRoutine(WaitShowTooltipAfterUiEnabled());
      break;
    case Kind::VelocityNotify:
      StartRoutine(WaitShowTooltipAfterVelocityReached());
      break;
    case Kind::Pyramid:
      if (AssignedTooltipObject) StartRoutine(WaitShowTooltipAfterPyramidOpened());
      break;
    case Kind::GoldHole:
      if (Assigned<BaseHoleObject>()) StartRoutine(WaitShowTooltipAfterGoldOpened());
      break;
    case Kind::ClickActivated:
      StartRoutine(WaitShowTooltipClickActivated());
      break;
    default:
      break;
  }
}

// --- showing ---

void tooltipEvent::ShowTip() {
  // A point event stays silent while its prop is inactive; with no prop assigned it may show.
  if (CurrentObjectEvent == Kind::point && AssignedTooltipObject && !Active(AssignedTooltipObject)) return;
  ToolTipManager* manager = ToolTipManager::instance();
  // A refusal here leaves isShowed as it was, so a later trigger can try again once the big
  // tooltip has closed.
  if ((manager && manager->BigTooltipShowed()) || isShowed) return;
  isShowed = true;
  PointHandAtEvent();
  // Until the manager has shown something in this level (help off, or the game not yet active),
  // the level's first tooltip keeps trying; once shown, the retry shows it once more over itself.
  if (manager && manager->IsFirstMsg()) StartRoutine(DelayedShowTooltip());
  // With one text and language 1, the index is outside the list and only the log gets a line.
  // isShowed is already set by then, so the missing text is not reported at every entry.
  const int index = selectLanguageTextToShow;
  if (index < 0 || index >= static_cast<int>(TipText.size()) || !TipText[index]) {
    Log::Info("error in showing tooltip" + std::to_string(index) + "and count is: " + std::to_string(TipText.size()));
    return;
  }
  if (manager)
    manager->Show(&gameObject(), CurrentObjectEvent, TipText[index].get(), LeftAligned, CanPauseGame, !IsBigWindow,
                  UnscaledDelay);
}

// Clears isShowed so that the second ShowTip passes its own check. That call starts this routine
// again as long as the manager still reports the first message, giving a try every half second of
// real time.
Routine tooltipEvent::DelayedShowTooltip() {
  isShowed = false;
  co_await RealSeconds(kFirstMessageRepeat);
  // ShowTip runs to its end between these two assignments, so the flag marks only the showing made
  // by this retry.
  retrying_ = true;
  ShowTip();
  retrying_ = false;
}

void tooltipEvent::PointHandAtEvent() {
  if (!doNeedShowHand || !HelpAllowed()) return;
  CameraMoving* view = CameraMoving::instance();
  Vec3 at = transform().position();
  // The hand is skipped when the event lies outside the camera's area; without a CameraMoving the
  // position is not checked.
  if (view && !view->IsObjectinCameraArea({at.x, at.y})) return;
  // One hand per showing: the retries of a level's first message would send a queue of hands.
  if (retrying_ && handPointed_) return;
  if (UserClickHand* hand = UserClickHand::_instance()) {
    // Set only when a hand exists, so a retry can still point if the earlier try found none.
    // Outside a retry the flag is not looked at, and a new showing points again.
    handPointed_ = true;
    hand->ShowHand({at.x, at.y});
  }
}

void tooltipEvent::PlacedBallSignal() {
  if (CurrentObjectEvent != Kind::PlacedBall) return;
  if (!AssignedTooltipObject) {
    ShowTip();
    return;
  }
  // An assigned prop without a hole component gives the type random and is refused along with
  // _10pt holes.
  BaseHoleObject* hole = Assigned<BaseHoleObject>();
  PointTargetType kind = hole ? hole->HoleType() : PointTargetType::random;
  if (kind == PointTargetType::_10pt || kind == PointTargetType::random || IsOtherTooltipShowed()) return;
  ShowTip();
  // With a hole assigned, the event may show again for the next placed ball; without one, the
  // branch above leaves isShowed set.
  isShowed = false;
}

// Each routine is started on the event it belongs to, not on a shared owner. Passing true leaves
// out the intro's preparing time, so an event waits only its own timeoutFromStart, 2 seconds by
// default.
void tooltipEvent::ShowEndGameTooltip() {
  for (tooltipEvent* event : Object::FindObjectsOfType<tooltipEvent>())
    if (event->CurrentObjectEvent == Kind::HowEndGame) event->StartRoutine(event->AutomaticShowTooltip(true));
}

void tooltipEvent::AutomaticShowTooltipFunc() { StartRoutine(AutomaticShowTooltip(true)); }

Routine tooltipEvent::AutomaticShowTooltip(bool NoPrepare) {
  GameMenu* menu = EventMenu();
  // With a preparing time of 3 and a timeout of 2 the text comes after 5 seconds; with NoPrepare
  // or without a menu, after 2.
  float preparing = NoPrepare || !menu ? 0.f : menu->levelStartPreparingTime;
  co_await Seconds(preparing + timeoutFromStart);
  if (CurrentObjectEvent == Kind::AutoMagnetDisc) {
    while (!IsElectroforShown()) co_await Seconds(1.f);
    // Looked up after the waits, since the HUD may have changed meanwhile. Hiding the hand is a
    // routine of its own, so the text below does not wait for it.
    HudContainerScript* hud = GameMenu::hudContainerScriptStatic.get();
    if (hud && hud->handTooltipElectrofor) {
      hud->handTooltipElectrofor->SetActive(true);
      StartRoutine(HideHandElectrofor(hud->handTooltipElectrofor));
    }
  }
  ShowTip();
}

bool tooltipEvent::IsElectroforShown() const {
  // A level without an electrofor has nothing to wait for.
  GameManager* gm = GameManager::_Instance.get();
  // A missing game manager is treated like a level without an electrofor: the wait ends at once.
  ElectroforBehaviour* rhythm = gm ? gm->electroforBehaviour.get() : nullptr;
  return !rhythm || rhythm->ShowElectrofor;
}

// The reference is taken by value so that it lives in the routine through the wait; the hand may
// be gone by the time it is to be hidden.
Routine tooltipEvent::HideHandElectrofor(Ref<GameObject> hand) {
  co_await Seconds(kElectroforHandSeconds);
  if (hand) hand->SetActive(false);
}

Routine tooltipEvent::AutomaticShowTooltipUnscaled() {
  co_await RealSeconds(timeoutFromStart);
  // The game's state is read once, at the end of the wait. If play has begun by then, this routine
  // ends without showing.
  if (!EventGameActive()) ShowTip();
}

// --- the area and presses ---

void tooltipEvent::OnTriggerEnter2D(Collider2D& other) {
  const bool ball = other.CompareTag("PlayerBall");
  // Runs before the refusal check below, which turns an entry away while the linked object is
  // inactive. Switching it on here lets the same entry go on to show this event's text.
  if (ball && CurrentObjectEvent == Kind::fire) {
    FireEmiter* fire = Assigned<FireEmiter>();
    if (fire && fire->_activationTypeSelected == FireEmiter::FireEmitterActivationType::ActivationByPointsLimit &&
        Score() >= FirePointsLimit() && ActivateOtherTooltip && !ActivateOtherTooltip->activeSelf())
      ActivateOtherTooltip->SetActive(true);
  }
  if (CurrentObjectEvent == Kind::AppearedGate && !isCollided) {
    // A gate's help waits for the ball's second visit: the first only marks the meeting.
    isCollided = true;
    return;
  }
  // A stopped or refused entry returns before isCollided is set, so it leaves no mark on the
  // event.
  if (AreaEntryStops() || AreaEntryRefused()) return;
  if (ball && !IsActivateByClick) ShowTip();
  isCollided = true;
}

// Rules that depend on the kind alone; true ends the entry. ClickActivated ignores the area
// because its watcher and presses show it. For FewPointsCollected with a limit of 50, a score of
// 49 stops the entry and 50 lets it through.
bool tooltipEvent::AreaEntryStops() const {
  switch (CurrentObjectEvent) {
    case Kind::Barrel:
      return !AssignedTooltipObject;
    case Kind::ClickActivated:
      return true;
    case Kind::FewPointsCollected:
      return Score() < FirePointsLimit();
    case Kind::magnet: {
      MagnetObj* magnet = Assigned<MagnetObj>();
      // A true answer from the magnet stops the entry; without a magnet component the entry goes
      // on.
      return magnet && magnet->checkSideTooltipConditions();
    }
    default:
      return false;
  }
}

// The linked object matters only while a prop is assigned; without a prop its state is ignored.
bool tooltipEvent::AreaEntryRefused() const {
  if (AssignedTooltipObject) {
    if (CurrentObjectEvent == Kind::HolePoint && !Active(AssignedTooltipObject)) return true;
    if (ActivateOtherTooltip && !Active(ActivateOtherTooltip)) return true;
  }
  return CurrentObjectEvent == Kind::fire && IsOtherTooltipShowed();
}

void tooltipEvent::OnMouseDown() {
  // A ClickActivated event tries to show even while another text tooltip is up; other kinds give
  // way to it.
  if (CurrentObjectEvent == Kind::ClickActivated || !IsOtherTooltipShowed()) ShowTip();
}

// --- watchers: each checks once a frame and ends when it has acted ---

Routine tooltipEvent::BallStartWatchTooltip() {
  while (!GameManager::GameBallPushStarted && !GameManager::Ball_user_manipulation) co_await NextFrame();
  // Nothing is shown here: once the player has begun to handle the ball, the event is marked as
  // shown so that its help no longer comes up.
  isShowed = true;
}

Routine tooltipEvent::WaitShowTooltipAfterBushPoints() {
  GameConditions* rules = GameConditions::instance();
  // The rules are fetched again after each frame, and while there are none the wait goes on. A
  // score equal to pointToLevelFinish is enough.
  while (!rules || Score() < rules->pointToLevelFinish) {
    co_await NextFrame();
    rules = GameConditions::instance();
  }
  ShowTip();
}

Routine tooltipEvent::WaitShowTooltipAfterHoleWarnActive() {
  while (true) {
    co_await NextFrame();
    BaseHoleObject* hole = Assigned<BaseHoleObject>();
    // The hole is looked up anew each frame; if it has gone, the watcher ends without showing.
    if (!hole) co_return;
    // Both must hold in the same frame, so a warning raised under another tooltip waits until that
    // one closes.
    if (hole->enableEffectorGameover && !IsOtherTooltipShowed()) break;
  }
  ShowTip();
}

Routine tooltipEvent::WaitShowTooltipAfterBarrelOpened() {
  co_await NextFrame();
  while (!Gone(AssignedTooltipObject)) co_await NextFrame();
  // Checked again because the linked object may have gone during the wait.
  if (ActivateOtherTooltip) ActivateOtherTooltip->SetActive(true);
}

Routine tooltipEvent::WaitShowTooltipAfterFireEnded() {
  while (true) {
    co_await NextFrame();
    FireEmiter* fire = Assigned<FireEmiter>();
    if (!fire) co_return;
    // The watcher acts on ThisActivated being set, and holds back while another tooltip is up.
    if (fire->ThisActivated && !IsOtherTooltipShowed()) break;
  }
  ShowTip();
}

Routine tooltipEvent::WaitShowTooltipAfterUiEnabled() {
  co_await NextFrame();
  while (true) {
    // A missing HUD or widget gives null and only prolongs the wait, so the widget may appear at
    // any later time.
    GameObject* widget = HudWidgetFor(CurrentObjectEvent);
    if (widget && widget->activeInHierarchy() && !IsOtherTooltipShowed()) break;
    co_await NextFrame();
  }
  ShowTip();
}

Routine tooltipEvent::WaitShowTooltipAfterVelocityReached() {
  while (true) {
    GameConditions* rules = GameConditions::instance();
    if (rules && rules->IsWinVelocityLevelMarker) break;
    co_await NextFrame();
  }
  ShowTip();
}

Routine tooltipEvent::WaitShowTooltipAfterPyramidOpened() {
  co_await NextFrame();
  while (!(Gone(AssignedTooltipObject) && !IsOtherTooltipShowed())) co_await NextFrame();
  // A pyramid that no longer exists counts as opened; this differs from the hole watchers, which
  // give up when their hole is gone.
  ShowTip();
}

Routine tooltipEvent::WaitShowTooltipAfterGoldOpened() {
  while (true) {
    BaseHoleObject* hole = Assigned<BaseHoleObject>();
    if (!hole) co_return;
    // The type is read every frame because a hole may become the gold finish during play.
    if (hole->HoleType() == PointTargetType::GoldGameFinish && !IsOtherTooltipShowed()) break;
    co_await NextFrame();
  }
  ShowTip();
}

Routine tooltipEvent::WaitShowTooltipClickActivated() {
  auto* circle = GetComponent<CircleCollider2D>();
  // The circle's radius is the reach of the cursor test, so without a circle there is nothing to
  // watch.
  if (!circle) co_return;
  while (!isShowed) {
    Touchable* touch = Touchable::instance();
    Camera* camera = cam ? cam.get() : Camera::main();
    Vec3 target = AssignedTooltipObject ? AssignedTooltipObject->transform().position() : transform().position();
    if (touch && camera && circle) {
      // The cursor comes back in screen units and is turned into world units before it is compared
      // with the target. With a radius of 1.5, a target at (3, 5) and a cursor at (3, 4) are 1
      // apart and the text shows; a distance of exactly 1.5 does not count.
      Vec2 screen = touch->GetCursorPosClosest({target.x, target.y});
      Vec3 world = camera->ScreenToWorldPoint(Vec3(screen.x, screen.y, 0.f));
      if (Vec2::Distance({world.x, world.y}, {target.x, target.y}) < circle->radius) {
        ShowTip();
        // ShowTip can refuse, for example under the big tooltip; the loop then keeps watching.
        if (isShowed) co_return;
      }
    }
    co_await NextFrame();
  }
}

// --- reflection ---

void tooltipEvent::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("CurrentObjectEvent", CurrentObjectEvent);
  r.Field("AutoShowTooltip", AutoShowTooltip);
  r.Field("timeoutFromStart", timeoutFromStart);
  r.Field("UnscaledDelay", UnscaledDelay);
  r.Field("TipText", TipText);
  r.Field("IsActivateByClick", IsActivateByClick);
  r.Field("LeftAligned", LeftAligned);
  r.Field("CanPauseGame", CanPauseGame);
  r.Field("IsBigWindow", IsBigWindow);
  r.Field("AssignedTooltipObject", AssignedTooltipObject);
  r.Field("ActivateOtherTooltip", ActivateOtherTooltip);
  r.Field("doNeedShowHand", doNeedShowHand);
  r.Field("ApplyTooltipOnAllSimularObjects", ApplyTooltipOnAllSimularObjects);
  r.Field("SimularPattern", SimularPattern);
  // Run-time values go in as state, apart from the designer's fields above. The flags
  // sharedTexts_, handPointed_ and retrying_ are not registered.
  r.State("isShowed", isShowed);
  r.State("isCollided", isCollided);
  r.State("cam", cam);
}

void tooltipEvent::Describe(ClassBuilder& t) {
  t.Method("ShowTip", &tooltipEvent::ShowTip)
      .Method("PlacedBallSignal", &tooltipEvent::PlacedBallSignal)
      .Method("AutomaticShowTooltipFunc", &tooltipEvent::AutomaticShowTooltipFunc)
      .StaticMethod("ShowEndGameTooltip", &tooltipEvent::ShowEndGameTooltip)
      .StaticMethod("changeLanguage", &tooltipEvent::changeLanguage)
      .StaticMethod("IsOtherTooltipShowed", &tooltipEvent::IsOtherTooltipShowed)
      .Static("selectLanguageTextToShow", &tooltipEvent::selectLanguageTextToShow)
      .Summary("A help text in each language, shown once per level by its kind's rules.");
}
