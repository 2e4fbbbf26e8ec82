#include "game/hazards/ElectroforBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "game/hazards/ScrollElectrofor.h"
#include "game/level/GameConditions.h"
#include "game/level/LevelObjects.h"
#include "game/level/PlayerStats.h"
#include "game/menus/GameMenu.h"
#include "game/menus/HudContainerScript.h"
#include "game/menus/MenuState.h"

HOLESHOT_COMPONENT(ElectroforBehaviour);

void ElectroforBehaviour::Start() {
  // The crank sits on the HUD, which is kept from the first scene on: a level names its rhythm and
  // finds the crank there.
  if (!ActivatorElement)
    if (HudContainerScript* hud = GameMenu::hudContainerScriptStatic.get())
      if (GameObject* indicator = hud->ElectroforObject.get())
        ActivatorElement = indicator->GetComponentInChildren<ScrollElectrofor>(true);
  GameConditions* rules = LevelObjects::Rules();
  if (rules && rules->electroforAllowed) StartRoutine(WatchElectroforEnabled());
}

Routine ElectroforBehaviour::WatchElectroforEnabled() {
  // The physics clock runs on from the scenes played before: the rhythm counts from this level's start.
  prevCheckedTime = Time::fixedTime;
  for (;;) {
    RhythmCheck();
    co_await NextFrame();
  }
}

void ElectroforBehaviour::RhythmCheck() {
  // The rhythm counts play only: while the intro or a menu holds the game the crank cannot be
  // worked, and a crank hidden as play begins would be missed.
  if (MenuState::PlayHeld()) {
    prevCheckedTime = Time::fixedTime;
    return;
  }
  if (Time::fixedTime <= prevCheckedTime + TimeWithountAutoMagnetDuration) return;
  PlayerStats* stats = LevelObjects::Stats();
  if (stats && stats->infinityApplied) {
    ShowElectrofor = false;
  } else {
    ScrollElectrofor* crank = ActivatorElement.get();
    bool worked = crank && crank->InteractByUser();
    ShowElectrofor = ShowElectrofor != !worked;
  }
  prevCheckedTime = Time::fixedTime;
}

void ElectroforBehaviour::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("ShowElectrofor", ShowElectrofor);
  r.Field("TimeWithountAutoMagnetDuration", TimeWithountAutoMagnetDuration);
  r.Field("ActivatorElement", ActivatorElement);
  r.State("prevCheckedTime", prevCheckedTime);
}

void ElectroforBehaviour::Describe(ClassBuilder& t) {
  t.Summary(
      "The electrofor's show/hide rhythm: the HUD crank toggles every few seconds while the player "
      "leaves it alone.");
}
