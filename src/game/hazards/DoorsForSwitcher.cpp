/*
 * Runs a door as a solid bar plus a set of pictures that swing between closed and open. Calls come
 * either directly or through the two callbacks that Start registers with a switcher, and both ways
 * end in Swing. Swing starts the picture animation, sets the bar and plays the sound.
 */
#include "game/hazards/DoorsForSwitcher.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/audio/AudioCollection.h"
#include "game/hazards/AnimaSwing.h"
#include "game/hazards/SwitchedSprite.h"
#include "game/hazards/SwitcherDorsObj.h"

HOLESHOT_COMPONENT(DoorsForSwitcher);

void DoorsForSwitcher::Start() {
  if (!SwSprite) SwSprite = GetComponent<SwitchedSprite>();
  if (SwitcherDorsObj* switcher = TargetSwitcher.get()) {
    // The callbacks hold a Ref and test it, so a signal that arrives after the door is gone does
    // nothing.
    Ref<DoorsForSwitcher> self(this);
    switcher->registerDoorObj(
        [self] {
          if (self) self->OpenDoors();
        },
        [self] {
          if (self) self->closeDoors();
        });
  }
}

bool DoorsForSwitcher::state() const {
  // Reads the bar, not activatedState; a door without a bar reports open.
  BoxCollider2D* bar = BoxDoorObj.get();
  return bar && bar->enabled();
}

void DoorsForSwitcher::OpenDoors() {
  // A refused call is dropped, not kept for when the swing ends.
  if (isAnimating || (!activatedState && !TargetSwitcher)) return;
  Swing(false);
}

void DoorsForSwitcher::closeDoors() {
  if (isAnimating || (activatedState && !TargetSwitcher)) return;
  Swing(true);
}

void DoorsForSwitcher::Swing(bool toClosed) {
  ChangeAnamaToClose = toClosed;
  StartRoutine(AnimaSwing::Run(AnimaState, AnimaSpeed, ChangeAnamaToClose, isAnimating, [this] { ShowPicture(); }));
  // The bar changes at once, without waiting for the pictures, so state() gives the new answer
  // while the swing still runs.
  if (BoxCollider2D* bar = BoxDoorObj.get()) bar->SetEnabled(toClosed);
  if (AudioCollection* sounds = AudioCollection::Instance()) sounds->play("Door", false);
}

void DoorsForSwitcher::ShowPicture() {
  if (SwitchedSprite* pictures = SwSprite.get(); pictures && pictures->GetSpriteCount() > 0)
    pictures->SwitchToPosition(AnimaState);
}

void DoorsForSwitcher::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("activatedState", activatedState);
  r.Field("BoxDoorObj", BoxDoorObj);
  r.Field("TargetSwitcher", TargetSwitcher);
  r.Field("SwSprite", SwSprite);
  r.Field("AnimaSpeed", AnimaSpeed);
  r.State("AnimaState", AnimaState);
  r.State("ChangeAnamaToClose", ChangeAnamaToClose);
  r.State("isAnimating", isAnimating);
}

void DoorsForSwitcher::Describe(ClassBuilder& t) {
  t.Method("OpenDoors", &DoorsForSwitcher::OpenDoors)
      .Method("closeDoors", &DoorsForSwitcher::closeDoors)
      .Method("state", &DoorsForSwitcher::state)
      .Summary("A door a switcher opens and closes: a solid bar while closed.");
}
