/*
 * Reads the level's rules, statistics and ball power and writes them into the HUD widgets passed
 * in, keeping nothing between calls. The clock widgets share TimeShare and SplitHudClock, while
 * the limit, points and plane texts go through WriteHudText. A null widget is skipped; missing
 * level objects read as zero, leave the widget alone or hide it, depending on the method.
 */
#include "game/menus/HudRefresh.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ball/PowerBar.h"
#include "game/hazards/ElectroforBehaviour.h"
#include "game/level/GameConditions.h"
#include "game/level/GameManager.h"
#include "game/level/LevelObjects.h"
#include "game/level/PlayerStats.h"
#include "game/localisation/Localisation.h"
#include "game/mechanisms/PlaneObj.h"

namespace {
void SetRotation(GameObject* object, float degrees) {
  if (object) object->transform().localEulerAngles = {0.f, 0.f, degrees};
}

/// A whole number written out without a string of its own.
class HudNumber final {
 public:
  // to_chars writes no terminator, so the length comes from the end pointer it returns. The 24
  // characters are enough for a 64-bit value, which takes at most 20 with its sign.
  explicit HudNumber(long long value) : size_(std::to_chars(digits_, digits_ + sizeof digits_, value).ptr - digits_) {}
  // The view points into this object's own digits. The temporaries in a WriteHudText call are
  // fine, because they live until the whole call expression ends.
  std::string_view view() const { return {digits_, static_cast<std::size_t>(size_)}; }

 private:
  char digits_[24];
  std::ptrdiff_t size_;
};

/// Writes the parts into the text only when it reads otherwise: the HUD is refreshed every frame,
/// its numbers change a few times a level.
void WriteHudText(Text& text, std::initializer_list<std::string_view> parts) {
  std::size_t size = 0;
  for (std::string_view part : parts) size += part.size();
  // Only equal lengths can match. Each part is then compared with the front of the text and cut
  // off, so "12X" matches the parts "12" and "X" without a joined string being built.
  if (text.text.size() == size) {
    std::string_view rest = text.text;
    bool same = true;
    for (std::string_view part : parts) {
      same = same && rest.starts_with(part);
      rest.remove_prefix(std::min(part.size(), rest.size()));
    }
    if (same) return;
  }
  // The text is emptied before the parts are read, so no part may be a view of this same text.
  text.text.clear();
  for (std::string_view part : parts) text.text.append(part);
}

/// Minutes and seconds of a time, cut towards zero.
struct HudClockParts {
  int minutes, seconds;
};
HudClockParts SplitHudClock(float seconds) {
  // 150 s is 2.5 minutes: m becomes 2, and the 0.5 left over times 60 gives 30 seconds.
  float minutes = seconds / 60.f;
  int m = static_cast<int>(std::trunc(minutes));
  int s = static_cast<int>(std::trunc((minutes - static_cast<float>(m)) * 60.f));
  return {m, s};
}
}  // namespace

// The leading :: is needed because inside HudRefresh the plain name PowerBar means the method, not
// the class.
float HudRefresh::Power() {
  ::PowerBar* bar = ::PowerBar::_instance.get();
  return bar ? bar->GetVal() : 0.f;
}

float HudRefresh::TimeShare() {
  GameConditions* rules = LevelObjects::Rules();
  PlayerStats* stats = LevelObjects::Stats();
  // Written as a negated "greater than" so that a NaN limit is turned away along with zero and
  // negative ones. The share is not capped: a clock of 90 against a limit of 60 gives 1.5.
  if (!rules || !stats || !(rules->added_levelTime > 0.f)) return 0.f;
  return stats->time / rules->added_levelTime;
}

void HudRefresh::TimeLimit(Text* text) {
  GameConditions* rules = LevelObjects::Rules();
  if (!text) return;
  // Without level rules the text reads 0:0.
  HudClockParts time = SplitHudClock(rules ? rules->added_levelTime : 0.f);
  WriteHudText(*text, {HudNumber(time.minutes).view(), ":", HudNumber(time.seconds).view()});
}

void HudRefresh::PowerBar(Image* image) {
  // Power is read only when there is an image, so a missing widget does not advance the bar's
  // smoothing. PowerArrow keeps to the same rule.
  if (image) image->fillAmount = Power();
}

void HudRefresh::PowerArrow(GameObject* arrow) {
  if (arrow) SetRotation(arrow, Power() * 360.f);
}

// A quarter of the time used turns the arrow to -90 degrees, the opposite way to PowerArrow.
void HudRefresh::TimeArrow(GameObject* arrow) { SetRotation(arrow, -TimeShare() * 360.f); }

void HudRefresh::Timer(Image* image) {
  // The image empties as time passes: a share of 0.25 leaves 0.75 filled. Without a level the
  // share is 0 and the image stays full.
  if (image) image->fillAmount = 1.f - TimeShare();
}

void HudRefresh::Coin(Image* image) {
  GameConditions* rules = LevelObjects::Rules();
  PlayerStats* stats = LevelObjects::Stats();
  if (!image || !rules || !stats) return;
  // The cast makes this a float division: 30 points towards 40 fill 0.75. A target of zero gives
  // an empty image instead of a division by zero.
  image->fillAmount =
      rules->pointToLevelFinish != 0 ? static_cast<float>(stats->currScore) / rules->pointToLevelFinish : 0.f;
}

void HudRefresh::Points(Text* text) {
  PlayerStats* stats = LevelObjects::Stats();
  if (text && stats) WriteHudText(*text, {HudNumber(stats->currScore).view(), "\n", Localisation::Instance().Points});
}

void HudRefresh::PlaneCounter(Text* text) {
  GameConditions* rules = LevelObjects::Rules();
  if (!text || !rules) return;
  // Shows the pushes that are left: 5 allowed and 2 activated read "3X".
  WriteHudText(*text, {HudNumber(rules->maxPlanePush - PlaneObj::ActivationPlaneCount()).view(), "X"});
  text->gameObject().SetActive(true);
}

void HudRefresh::Electrofor(GameObject* indicator, bool showWhenAllowed) {
  if (!indicator) return;
  GameConditions* rules = LevelObjects::Rules();
  if (!rules || !rules->electroforAllowed) {
    indicator->SetActive(false);
    return;
  }
  // Without showWhenAllowed the object keeps the active state it has, and only its animator is
  // updated below.
  if (showWhenAllowed) indicator->SetActive(true);
  GameManager* driver = LevelObjects::Driver();
  ElectroforBehaviour* rhythm = driver ? driver->electroforBehaviour.get() : nullptr;
  // A missing driver or behaviour counts as not showing, which sets the animator's "Hide".
  bool show = rhythm && rhythm->ShowElectrofor;
  if (auto* animator = indicator->GetComponent<Animator>()) animator->SetBool("Hide", !show);
}

std::string HudRefresh::TimeText(float seconds) {
  HudClockParts time = SplitHudClock(seconds);
  return std::to_string(time.minutes) + ":" + std::to_string(time.seconds);
}
