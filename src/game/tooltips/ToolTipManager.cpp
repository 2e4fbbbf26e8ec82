/*
 * Puts help texts on screen and takes them off again. Show decides whether a text is allowed, then
 * either places a bubble and starts the routine that times it, or starts the routine that opens
 * the big screen after a delay. The routines and the public methods share a few flags: a dismissal
 * only sets hideCurrent, which the bubble's routine picks up on a later frame, while tooltipShowed
 * tells that routine whether there is still something to hide. The manager is found through the
 * level driver, so it has to claim its place there before instance() can return it.
 */
#include "game/tooltips/ToolTipManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/core/TypeDesc.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ball/Touchable.h"
#include "game/level/GameManager.h"
#include "game/menus/BigTooltipContainerScript.h"
#include "game/menus/GameMenu.h"
#include "game/tooltips/DummyTolltipExtends.h"

HOLESHOT_COMPONENT(ToolTipManager);

namespace {
using Kind = ToolTipManager::TooltipType;
// Registration happens while this constant is initialised; nothing reads its value. The names and
// numbers repeat the enum in the header, so a kind added or renumbered there needs the same change
// here.
[[maybe_unused]] const bool kKindsRegistered = RegisterEnum<Kind>("TooltipType", {{"BoxHandArea", 0},
                                                                                  {"Teleport", 1},
                                                                                  {"Wagon", 2},
                                                                                  {"Pyramid", 3},
                                                                                  {"HiddingColumn", 4},
                                                                                  {"point", 5},
                                                                                  {"train", 6},
                                                                                  {"fire", 7},
                                                                                  {"switchedDoor", 8},
                                                                                  {"Barrel", 9},
                                                                                  {"magnet", 10},
                                                                                  {"HoleWarn", 11},
                                                                                  {"BallStart", 12},
                                                                                  {"BallMoveSpeed", 13},
                                                                                  {"HowEndGame", 14},
                                                                                  {"FewPointsCollected", 15},
                                                                                  {"AppearedGate", 16},
                                                                                  {"BushPoints", 17},
                                                                                  {"HolePoint", 18},
                                                                                  {"TimedArea", 19},
                                                                                  {"WithountTimeshift", 20},
                                                                                  {"PlaneBonusActivate", 21},
                                                                                  {"TimeHoleAct", 22},
                                                                                  {"VelocityNotify", 23},
                                                                                  {"GoldHole", 24},
                                                                                  {"PlacedBall", 25},
                                                                                  {"ClickActivated", 26},
                                                                                  {"AutoMagnetDisc", 27},
                                                                                  {"BallBonusActivate", 28},
                                                                                  {"PlaneBonusSliderActivate", 29}});

/// Share of the canvas kept free around a bubble that had to be moved back inside.
constexpr float kScreenMargin = 0.01f;

void SetShown(GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

// Counts line feeds plus one: an empty text has 1 line, "a\nb" has 2, and a line feed at the very
// end adds a line too.
int LineCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1; }

GameMenu* Menu() { return GameMenu::instance(); }

RectTransform* RectOf(GameObject* object) { return object ? object->GetComponent<RectTransform>() : nullptr; }
}  // namespace

ToolTipManager* ToolTipManager::instance() {
  GameManager* gm = GameManager::_Instance.get();
  return gm ? gm->Tooltips.get() : nullptr;
}

// --- start-up ---

void ToolTipManager::Awake() { ClaimDriverSlot(); }

void ToolTipManager::Start() {
  // Repeats the attempt made in Awake, which does nothing if the level driver is not set by then.
  // A second call does no harm, since a filled slot is left alone.
  ClaimDriverSlot();
  if (Canvas* canvas = SmallTooltipObj ? SmallTooltipObj->GetComponent<Canvas>() : nullptr) RectCanvas = canvas;
  StartRoutine(DelaySetBigTooltipElems());
}

void ToolTipManager::ClaimDriverSlot() {
  // The manager comes with the menus every level instantiates: a level that names none for its
  // driver gets this one.
  GameManager* gm = GameManager::_Instance.get();
  // The scene check keeps this manager from attaching itself to a driver that belongs to another
  // scene.
  if (gm && !gm->Tooltips && gm->gameObject().scene() == gameObject().scene()) gm->Tooltips = this;
}

Routine ToolTipManager::DelaySetBigTooltipElems() {
  // The container is read from a static of the menu, so it gets a frame to be set. Until this has
  // run, BigTooltipTextRect may be empty, and SetText then skips it.
  co_await NextFrame();
  BigTooltipContainerScript* big = GameMenu::bigTooltipContainerObjStatic.get();
  if (!big) co_return;
  BigTooltipCanvas = &big->gameObject();
  BigTooltipTextRect = big->bigTooltipTextRect;
}

// --- showing ---

void ToolTipManager::Show(GameObject* From, TooltipType type, Text* text, bool left_align, bool need_pause,
                          bool NoBigWindow, bool MenuMsg) {
  (void)type;
  GameMenu* menu = Menu();
  if (menu && !menu->allow_toltips) return;
  // A message from a menu passes even with no active game. Without a menu object at all, only such
  // messages get through.
  if (!MenuMsg && !(menu && menu->gameActive)) return;
  if (tooltipShowed)
    StartRoutine(DalayedAddLetterTooltip());
  else
    hideCurrent = false;  // a request left from a bubble already gone must not end this one
  tooltipShowed = true;
  // Refused calls have returned by now, so IsFirstMsg() stays true until a text is accepted,
  // whether it goes to the bubble or the big screen.
  tooltipcounter += 1;

  Vec2 screen = From ? ScreenPositionOf(*From) : Vec2{};
  std::string message = text ? text->text : std::string();
  // Written before the choice below, so the big screen has the text ready when its routine opens
  // it three seconds later.
  SetText(BigTooltipTextRect, message);
  // Three line feeds make four lines, above the limit of 3, and go to the big screen; two line
  // feeds still fit the bubble. With NoBigWindow a text of any length stays in the bubble.
  if (LineCount(message) > kBubbleLines && !NoBigWindow) {
    // The bubble layer stays as it is: it would only show the previous bubble's text meanwhile.
    StartRoutine(ShowDalayedBigTooltip());
    return;
  }
  SetShown(SmallTooltipObj.get(), true);
  PlaceBubble(screen, message, left_align);
  if (need_pause)
    if (DummyTolltipExtends* extras = Extends()) SetShown(extras->ToneObject.get(), true);
  // The game is stopped inside this routine, which also takes the overlay down again, so the pause
  // and its end stay in one place.
  StartRoutine(ShowDalayedSmallTooltip(need_pause));
}

void ToolTipManager::PlaceBubble(Vec2 screen, const std::string& text, bool left_align) {
  SetText(SmallTooltipTextRect, text);
  DummyTolltipExtends* extras = Extends();
  GameObject* holder = SmallTooltipTextRect.get();
  RectTransform* picture = RectOf(holder ? holder->parent() : nullptr);
  RectTransform* bubble = RectOf(SmallTooltipTextObject.get());
  if (picture) {
    // The pivot is the point of the picture that lands on the object: 13 % or 84 % across, where
    // the tail is, and at the bottom edge, so the bubble stands above its object.
    picture->pivot = {left_align ? PivotLeftSided : PivotRightSided, 0.f};
    if (auto* image = picture->GetComponent<Image>(); image && extras)
      image->sprite = left_align ? extras->LeftAlignedSprite : extras->RightAlignedSprite;
  }
  if (!bubble || !extras) return;
  Vec2 size = extras->CanvasSize();
  Vec2 at = extras->GetCanvaspoint(screen.x, screen.y);
  if (picture) {
    // The placing area keeps the tail near its object; a bubble that would still reach past the
    // screen's edge (a narrow window, a big bubble) is moved back in, and shrunk when even that is
    // not enough.
    Vec3 s = bubble->transform().localScale;
    // The picture's size as drawn in canvas units. Its own scale is left out because it is
    // overwritten just below; abs keeps a mirrored bubble from giving a negative size.
    Vec2 extent{picture->sizeDelta.x * std::abs(s.x), picture->sizeDelta.y * std::abs(s.y)};
    Vec2 room{size.x * (1.f - 2.f * kScreenMargin), size.y * (1.f - 2.f * kScreenMargin)};
    // The tighter axis sets one scale for both, so the picture keeps its shape, and it never grows
    // beyond 1. On a canvas 1000 wide the room is 980: a picture 1225 wide gets 980 / 1225 = 0.8.
    float fit = std::min({1.f, extent.x > 0.f ? room.x / extent.x : 1.f, extent.y > 0.f ? room.y / extent.y : 1.f});
    picture->transform().localScale = {fit, fit, 1.f};
    extent = extent * fit;
    float left = at.x - picture->pivot.x * extent.x;
    float margin = size.x * kScreenMargin;
    // Pushes the picture right by what is missing on the left, or left by what sticks out on the
    // right; after the fit above it is no wider than the room, so one push is enough. With a
    // canvas 1000 wide, a picture 400 wide, pivot 0.13 and x = 30, the left edge is 30 - 52 = -22
    // and the margin 10, so x moves by 32 to 62 and the edge sits at 10.
    at.x += std::max(0.f, margin - left) - std::max(0.f, left + extent.x - (size.x - margin));
    float top = at.y + extent.y;
    at.y -= std::max(0.f, top - (size.y - size.y * kScreenMargin));
    // The pivot is at the bottom, so at.y is the picture's lower edge. This comes after the push
    // down from the top, which could have taken it below the margin.
    at.y = std::max(at.y, size.y * kScreenMargin);
  }
  // The point was worked out from the canvas's lower-left corner, so the anchors have to be there
  // as well.
  bubble->anchorMin = bubble->anchorMax = {0.f, 0.f};
  bubble->anchoredPosition = at;
}

void ToolTipManager::SetText(const Ref<GameObject>& holder, const std::string& text) {
  if (Text* t = holder ? holder->GetComponent<Text>() : nullptr) t->text = text;
}

Vec2 ToolTipManager::ScreenPositionOf(const GameObject& object) {
  // UI objects already have a place on the screen; sending them through the camera would treat
  // that place as a point in the world.
  if (auto* rect = object.GetComponent<RectTransform>()) return rect->screenRect().center();
  Camera* camera = Camera::main();
  if (!camera) return {};
  Vec3 screen = camera->WorldToScreenPoint(object.transform().position());
  return {screen.x, screen.y};
}

DummyTolltipExtends* ToolTipManager::Extends() const {
  return SmallTooltipTextRect ? SmallTooltipTextRect->GetComponent<DummyTolltipExtends>() : nullptr;
}

// --- the bubble's life ---

Routine ToolTipManager::ShowDalayedSmallTooltip(bool needPause) {
  // Real time: a pausing bubble has stopped game time.
  if (needPause)
    if (GameMenu* menu = Menu()) menu->changeGameState(false);
  float timer = 0.f;
  // Runs once a frame until 7 s have passed or a request ends it early. The request is cleared as
  // it is taken, so it cannot end the next bubble too.
  while (timer < kBubbleSeconds) {
    co_await NextFrame();
    timer += Time::unscaledDeltaTime;
    if (hideCurrent) {
      hideCurrent = false;
      timer = kBubbleSeconds;
    } else if (needPause && timer > kEarliestDismissal) {
      // A tap counts only for a pausing bubble and only after 2 s, so a touch made while playing
      // does not close it unread. It goes through hideCurrent and takes effect a frame later.
      Touchable* touch = Touchable::instance();
      if (touch && touch->PlaceKey()) hideCurrent = true;
    }
  }
  if (needPause)
    if (DummyTolltipExtends* extras = Extends()) SetShown(extras->ToneObject.get(), false);
  // CloseBigTooltip may have cleared the flag during the wait. Skipping the call then keeps this
  // routine from resuming a game that is stopped for another reason.
  if (tooltipShowed) HideSmallTooltip();
}

void ToolTipManager::HideCurrentSmallTooltip() {
  // Only leaves a request. With no bubble up it stays set until the next Show clears it.
  if (ToolTipManager* manager = instance()) manager->hideCurrent = true;
}

void ToolTipManager::HideSmallTooltip() {
  // Only a bubble that held the game gives it back: resuming a running game would reset its time
  // scale (and cut the turbo).
  if (GameMenu* menu = Menu(); menu && !menu->gameActive) menu->changeGameState(true);
  SetShown(SmallTooltipObj.get(), false);
  tooltipShowed = false;
}

void ToolTipManager::CloseBigTooltip() {
  // Clearing the flag also tells a bubble routine still waiting that there is nothing left for it
  // to hide. The game state is not touched here.
  tooltipShowed = false;
  // The menu hides all its screens: a bubble left up would outlive the routine that ends it.
  SetShown(SmallTooltipObj.get(), false);
  if (DummyTolltipExtends* extras = Extends()) SetShown(extras->ToneObject.get(), false);
}

Routine ToolTipManager::DalayedAddLetterTooltip() {
  // Waits in real time, so it goes on while the game is paused. The text is looked up again after
  // each wait and the space is added to whatever the bubble holds by then; the next PlaceBubble
  // replaces the whole text, spaces included.
  co_await RealSeconds(0.1f);
  if (Text* t = SmallTooltipTextRect ? SmallTooltipTextRect->GetComponent<Text>() : nullptr) t->text += " ";
  co_await RealSeconds(0.8f);
  if (Text* t = SmallTooltipTextRect ? SmallTooltipTextRect->GetComponent<Text>() : nullptr) t->text += " ";
}

Routine ToolTipManager::ShowDalayedBigTooltip() {
  // True from here until the menu has been asked to open the screen, so it marks the wait and not
  // the time the screen is open.
  bigTooltipShowed = true;
  // Game time, unlike the bubble's routine: while the game is stopped, this delay stands still.
  co_await Seconds(kBigWindowDelay);
  SetShown(SmallTooltipObj.get(), false);
  if (GameMenu* menu = Menu()) menu->BigToolTipContainer();
  bigTooltipShowed = false;
}

// --- the big screen ---

void ToolTipManager::ChangeBigTooltipMsg(Text* text) { SetText(BigTooltipTextRect, text ? text->text : ""); }

void ToolTipManager::ShowBigTooltipProcessingInfo(Text* text) {
  ChangeBigTooltipMsg(text);
  if (GameMenu* menu = Menu()) menu->BigToolTipContainer();
  if (GameObject* button = GameObject::FindWithTag("BigTooltipBtn")) {
    // Kept so that HideBigTooltipProcessingInfo can switch the same button on again without
    // searching for it.
    ContinueTooltipButton = button;
    button->SetActive(false);
  }
}

void ToolTipManager::HideBigTooltipProcessingInfo() {
  // The button comes back before the screen closes, so an ordinary long text shown later has it.
  // If none was remembered, this does nothing.
  SetShown(ContinueTooltipButton.get(), true);
  if (GameMenu* menu = Menu()) menu->CloseBigToolTipContainer();
}

// --- reflection ---

void ToolTipManager::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("SmallTooltipObj", SmallTooltipObj);
  r.Field("SmallTooltipTextObject", SmallTooltipTextObject);
  r.Field("SmallTooltipTextRect", SmallTooltipTextRect);
  r.State("RectCanvas", RectCanvas);
  r.State("BigTooltipCanvas", BigTooltipCanvas);
  r.State("BigTooltipTextRect", BigTooltipTextRect);
  r.State("ContinueTooltipButton", ContinueTooltipButton);
  r.State("tooltipShowed", tooltipShowed);
  r.State("bigTooltipShowed", bigTooltipShowed);
  r.State("hideCurrent", hideCurrent);
  r.State("tooltipcounter", tooltipcounter);
  // The empty setters make these properties read-only: a value written through reflection is
  // dropped.
  r.Property<bool>(
      "TooltipShowed", [this] { return tooltipShowed; }, [](bool) {});
  r.Property<bool>(
      "BigTooltipShowed", [this] { return bigTooltipShowed; }, [](bool) {});
  r.Property<Ref<GameObject>>(
      "SmallMsgObj", [this] { return SmallTooltipTextObject; }, [](Ref<GameObject>) {});
}

void ToolTipManager::Describe(ClassBuilder& t) {
  t.Method("Show", &ToolTipManager::Show)
      .Method("HideSmallTooltip", &ToolTipManager::HideSmallTooltip)
      .Method("CloseBigTooltip", &ToolTipManager::CloseBigTooltip)
      .Method("ResetCounter", &ToolTipManager::ResetCounter)
      .Method("IsFirstMsg", &ToolTipManager::IsFirstMsg)
      .Method("ChangeBigTooltipMsg", &ToolTipManager::ChangeBigTooltipMsg)
      .Method("ShowBigTooltipProcessingInfo", &ToolTipManager::ShowBigTooltipProcessingInfo)
      .Method("HideBigTooltipProcessingInfo", &ToolTipManager::HideBigTooltipProcessingInfo)
      .StaticMethod("HideCurrentSmallTooltip", &ToolTipManager::HideCurrentSmallTooltip)
      .Summary("Shows the level's text help in a bubble beside its object, or on the big tooltip screen.");
}
