#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/tooltips/ToolTipManager.h"

class Camera;
class Text;

/// A help text placed in a level beside the prop or situation it explains, in each language. It
/// asks the tooltip manager to show it when the player's ball enters its area, when the player
/// presses on it, a while after the level starts, or when the condition its kind watches comes
/// true; it shows at most once per level load.
class tooltipEvent final : public Component {
 public:
  using TooltipType = ToolTipManager::TooltipType;

  // --- designer ---
  TooltipType CurrentObjectEvent = TooltipType::BoxHandArea;
  /// Show automatically `timeoutFromStart` seconds after the level intro's goal display.
  bool AutoShowTooltip = false;
  /// Seconds.
  float timeoutFromStart = 2.f;
  /// The automatic show waits in real time and shows only while the game is not active (over the
  /// level intro or a menu).
  bool UnscaledDelay = false;
  /// One text per language (0 Russian, 1 English), rebuilt at start from the event's own text and
  /// then its children's, in order.
  std::vector<Ref<Text>> TipText;
  /// The ball entering the area does not show it.
  bool IsActivateByClick = false;
  /// The bubble's tail on the left.
  bool LeftAligned = false;
  /// The bubble halts play while it is up.
  bool CanPauseGame = false;
  /// A text of more than three lines may go to the big tooltip screen.
  bool IsBigWindow = false;
  /// The prop it belongs to (fire emitter, hole, magnet, barrel, pyramid and so on).
  Ref<GameObject> AssignedTooltipObject;
  /// A linked tooltip object that some rules switch on; while it exists and is inactive, area
  /// entry does not show this event when a prop is assigned.
  Ref<GameObject> ActivateOtherTooltip;
  /// Also point the animated hand at the event when it shows.
  bool doNeedShowHand = false;
  /// Gives every scene object named like `SimularPattern` a tooltip event with these texts.
  bool ApplyTooltipOnAllSimularObjects = false;
  Ref<GameObject> SimularPattern;

  // --- run-time ---
  /// Already shown in this level.
  bool isShowed = false;
  /// An area entry has been handled.
  bool isCollided = false;
  Ref<Camera> cam;

  /// The index into `TipText`: the language of the help texts (0 Russian, 1 English).
  static inline std::int32_t selectLanguageTextToShow = 0;

  /// Seconds of real time between the tries of the level's first tooltip.
  static constexpr float kFirstMessageRepeat = 0.5f;
  /// Seconds the HUD's electrofor hand is shown by an automatic-magnet tooltip.
  static constexpr float kElectroforHandSeconds = 5.f;

  /// Shows the event now if its rules allow.
  void ShowTip();
  /// A big ball has been placed.
  void PlacedBallSignal();
  /// The level's completion message is shown for the first time: its end-of-level events show.
  static void ShowEndGameTooltip();
  /// Starts the automatic show at once, without the level intro's preparing time.
  void AutomaticShowTooltipFunc();
  /// The language of the help texts.
  static void changeLanguage(int num) { selectLanguageTextToShow = num; }
  /// A text tooltip is up.
  static bool IsOtherTooltipShowed();

  void Start() override;
  void OnTriggerEnter2D(Collider2D& other) override;
  void OnMouseDown() override;
  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 private:
  void RebuildTexts();
  void ApplyToSimilarObjects();
  void StartWatcher();
  bool AreaEntryStops() const;
  bool AreaEntryRefused() const;
  void PointHandAtEvent();
  bool IsElectroforShown() const;
  static bool Active(const Ref<GameObject>& object);
  static bool Gone(const Ref<GameObject>& object);
  static int Score();
  static int FirePointsLimit();
  template <class T>
  T* Assigned() const;

  Routine DelayedShowTooltip();
  Routine AutomaticShowTooltip(bool NoPrepare);
  Routine AutomaticShowTooltipUnscaled();
  Routine HideHandElectrofor(Ref<GameObject> hand);
  Routine BallStartWatchTooltip();
  Routine WaitShowTooltipAfterBushPoints();
  Routine WaitShowTooltipAfterHoleWarnActive();
  Routine WaitShowTooltipAfterBarrelOpened();
  Routine WaitShowTooltipAfterFireEnded();
  Routine WaitShowTooltipAfterUiEnabled();
  Routine WaitShowTooltipAfterVelocityReached();
  Routine WaitShowTooltipAfterPyramidOpened();
  Routine WaitShowTooltipAfterGoldOpened();
  Routine WaitShowTooltipClickActivated();

  /// A copy made for a similar object uses the texts it was given.
  bool sharedTexts_ = false;
  /// The hand has pointed at this event, and a retry of the level's first message is running: a
  /// retry is the same showing, so the hand points once.
  bool handPointed_ = false;
  bool retrying_ = false;
};
