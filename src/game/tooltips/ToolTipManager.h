#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"

class Canvas;
class DummyTolltipExtends;
class GameMenu;
class Text;

/// Shows the level's text help: a small speech bubble beside the object it explains, or, for
/// texts longer than three lines, the menu's big tooltip screen. One per game scene, reached as
/// the `Tooltips` member of the level driver.
class ToolTipManager final : public Component {
 public:
  /// The kind of prop or situation a tooltip explains; the tooltip events and the graphical
  /// tooltips add their own rules per kind.
  enum class TooltipType : std::int32_t {
    BoxHandArea = 0,
    Teleport = 1,
    Wagon = 2,
    Pyramid = 3,
    HiddingColumn = 4,
    point = 5,
    train = 6,
    fire = 7,
    switchedDoor = 8,
    Barrel = 9,
    magnet = 10,
    HoleWarn = 11,
    BallStart = 12,
    BallMoveSpeed = 13,
    HowEndGame = 14,
    FewPointsCollected = 15,
    AppearedGate = 16,
    BushPoints = 17,
    HolePoint = 18,
    TimedArea = 19,
    WithountTimeshift = 20,
    PlaneBonusActivate = 21,
    TimeHoleAct = 22,
    VelocityNotify = 23,
    GoldHole = 24,
    PlacedBall = 25,
    ClickActivated = 26,
    AutoMagnetDisc = 27,
    BallBonusActivate = 28,
    PlaneBonusSliderActivate = 29,
  };

  // --- designer ---
  /// The small-tooltip layer, shown while a text tooltip is up.
  Ref<GameObject> SmallTooltipObj;
  /// The movable bubble, placed at the explained object (the menu scales it to the screen).
  Ref<GameObject> SmallTooltipTextObject;
  /// The bubble's text; its parent carries the bubble picture and pivot, it carries the
  /// `DummyTolltipExtends`.
  Ref<GameObject> SmallTooltipTextRect;

  // --- run-time ---
  /// The canvas of `SmallTooltipObj`, taken at start.
  Ref<Canvas> RectCanvas;
  /// The big tooltip screen and its text, taken from the menu's container a frame after start.
  Ref<GameObject> BigTooltipCanvas;
  Ref<GameObject> BigTooltipTextRect;
  /// The big screen's continue button, remembered while a processing message hides it.
  Ref<GameObject> ContinueTooltipButton;
  /// Horizontal pivot of the bubble picture for left- and right-aligned tooltips (the tail's place).
  static constexpr float PivotLeftSided = 0.13f;
  static constexpr float PivotRightSided = 0.84f;
  bool tooltipShowed = false;
  bool bigTooltipShowed = false;
  /// Request to end the current small tooltip (taken by the running bubble routine).
  bool hideCurrent = false;
  /// Text tooltips shown since the last `ResetCounter()`.
  int tooltipcounter = 0;

  /// Seconds a bubble stays up (real time), and the earliest a tap dismisses a pausing one.
  static constexpr float kBubbleSeconds = 7.f;
  static constexpr float kEarliestDismissal = 2.f;
  /// Seconds of game time before a long text moves to the big screen.
  static constexpr float kBigWindowDelay = 3.f;
  /// A text of more lines than this goes to the big screen.
  static constexpr int kBubbleLines = 3;

  /// The scene's manager: `Tooltips` of the level driver; null without one.
  static ToolTipManager* instance();

  /// Shows text for the object From (its screen position places the bubble): in a bubble with the
  /// tail on the left (left_align) or right, pausing play while it is up (need_pause); texts of
  /// more than three lines go to the big screen unless NoBigWindow. Refused while help is off,
  /// and while the game is not active unless MenuMsg.
  void Show(GameObject* From, TooltipType type, Text* text, bool left_align, bool need_pause, bool NoBigWindow,
            bool MenuMsg);
  /// Ends the current small tooltip at the next frame.
  static void HideCurrentSmallTooltip();
  /// Hides the bubble layer, clears `tooltipShowed` and lets play go on if a bubble held it.
  void HideSmallTooltip();
  /// The menu closed its containers: nothing of the small tooltip stays on screen.
  void CloseBigTooltip();
  void ResetCounter() { tooltipcounter = 0; }
  bool IsFirstMsg() const { return tooltipcounter == 0; }
  /// Replaces the big screen's text.
  void ChangeBigTooltipMsg(Text* text);
  /// Shows a message on the big tooltip screen without its continue button.
  void ShowBigTooltipProcessingInfo(Text* text);
  /// Gives the big screen its continue button back and returns to the screen shown before.
  void HideBigTooltipProcessingInfo();

  bool TooltipShowed() const { return tooltipShowed; }
  bool BigTooltipShowed() const { return bigTooltipShowed; }
  GameObject* SmallMsgObj() const { return SmallTooltipTextObject.get(); }
  /// The bubble's extras (pictures, overlay, placing area); null without a bubble.
  DummyTolltipExtends* Extends() const;
  /// Screen position of an object, pixels from the lower-left corner: a UI object's rect centre, a
  /// scene object through the main camera.
  static Vec2 ScreenPositionOf(const GameObject& object);

  void Awake() override;
  void Start() override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 private:
  void ClaimDriverSlot();
  void PlaceBubble(Vec2 screen, const std::string& text, bool left_align);
  static void SetText(const Ref<GameObject>& holder, const std::string& text);
  Routine DelaySetBigTooltipElems();
  Routine ShowDalayedSmallTooltip(bool needPause);
  Routine DalayedAddLetterTooltip();
  Routine ShowDalayedBigTooltip();
};
