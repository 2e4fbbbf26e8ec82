#include "game/hazards/UserClickActivated.h"

#include "engine/core/Reflector.h"
#include "engine/core/TypeRegistry.h"
#include "game/audio/AudioCollection.h"
#include "game/level/LevelObjects.h"
#include "game/mechanisms/BoxHand.h"

HOLESHOT_COMPONENT(UserClickActivated);

void UserClickActivated::OnMouseDown() {
  if (AudioCollection* sounds = LevelObjects::Sounds()) sounds->play("PressClick", false);
  // Without the touch hold: every press is a request, and a punch still running refuses it.
  if (BoxHand* hand = TargetClickObj.get()) hand->pushByUser(false);
}

void UserClickActivated::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("TargetClickObj", TargetClickObj);
}

void UserClickActivated::Describe(ClassBuilder& t) {
  t.Method("OnMouseDown", &UserClickActivated::OnMouseDown)
      .Summary("A click button: a press on it makes its box hand push.");
}
