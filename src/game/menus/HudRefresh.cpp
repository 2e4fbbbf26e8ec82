#include "game/menus/HudRefresh.h"

#include <cmath>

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
}  // namespace

float HudRefresh::Power() {
  ::PowerBar* bar = ::PowerBar::_instance.get();
  return bar ? bar->GetVal() : 0.f;
}

float HudRefresh::TimeShare() {
  GameConditions* rules = LevelObjects::Rules();
  PlayerStats* stats = LevelObjects::Stats();
  if (!rules || !stats || !(rules->added_levelTime > 0.f)) return 0.f;
  return stats->time / rules->added_levelTime;
}

void HudRefresh::TimeLimit(Text* text) {
  GameConditions* rules = LevelObjects::Rules();
  if (text) text->text = TimeText(rules ? rules->added_levelTime : 0.f);
}

void HudRefresh::PowerBar(Image* image) {
  if (image) image->fillAmount = Power();
}

void HudRefresh::PowerArrow(GameObject* arrow) {
  if (arrow) SetRotation(arrow, Power() * 360.f);
}

void HudRefresh::TimeArrow(GameObject* arrow) { SetRotation(arrow, -TimeShare() * 360.f); }

void HudRefresh::Timer(Image* image) {
  if (image) image->fillAmount = 1.f - TimeShare();
}

void HudRefresh::Coin(Image* image) {
  GameConditions* rules = LevelObjects::Rules();
  PlayerStats* stats = LevelObjects::Stats();
  if (!image || !rules || !stats) return;
  image->fillAmount =
      rules->pointToLevelFinish != 0 ? static_cast<float>(stats->currScore) / rules->pointToLevelFinish : 0.f;
}

void HudRefresh::Points(Text* text) {
  PlayerStats* stats = LevelObjects::Stats();
  if (text && stats) text->text = std::to_string(stats->currScore) + "\n" + Localisation::Instance().Points;
}

void HudRefresh::PlaneCounter(Text* text) {
  GameConditions* rules = LevelObjects::Rules();
  if (!text || !rules) return;
  text->text = std::to_string(rules->maxPlanePush - PlaneObj::ActivationPlaneCount()) + "X";
  text->gameObject().SetActive(true);
}

void HudRefresh::Electrofor(GameObject* indicator, bool showWhenAllowed) {
  if (!indicator) return;
  GameConditions* rules = LevelObjects::Rules();
  if (!rules || !rules->electroforAllowed) {
    indicator->SetActive(false);
    return;
  }
  if (showWhenAllowed) indicator->SetActive(true);
  GameManager* driver = LevelObjects::Driver();
  ElectroforBehaviour* rhythm = driver ? driver->electroforBehaviour.get() : nullptr;
  bool show = rhythm && rhythm->ShowElectrofor;
  if (auto* animator = indicator->GetComponent<Animator>()) animator->SetBool("Hide", !show);
}

std::string HudRefresh::TimeText(float seconds) {
  float minutes = seconds / 60.f;
  int m = static_cast<int>(std::trunc(minutes));
  int s = static_cast<int>(std::trunc((minutes - static_cast<float>(m)) * 60.f));
  return std::to_string(m) + ":" + std::to_string(s);
}
