/*
 * Cycles a text's colour by sampling three channel curves at one shared timer each frame, until
 * `Hide` switches the text off.
 */
#include "game/holes/GoalHoleTextPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"

HOLESHOT_COMPONENT(GoalHoleTextPopup);

void GoalHoleTextPopup::Update() {
  // Wrapping before the curves are read keeps their time within 1; the overshoot is dropped, so
  // 1.03 restarts at 0, not 0.03.
  if (loopingTimer > 1.f) loopingTimer = 0.f;
  if (Text* text = ColoredText.get()) {
    text->color = Color(RChannelColorRadial.Evaluate(loopingTimer), GChannelColorRadial.Evaluate(loopingTimer),
                        BChannelColorRadial.Evaluate(loopingTimer), text->color.a);
  }
  loopingTimer += Time::deltaTime;
}

void GoalHoleTextPopup::Hide() {
  Text* text = ColoredText.get();
  if (!text) return;
  // Deactivating the parent takes the text's siblings out of view with it.
  GameObject* parent = text->gameObject().parent();
  (parent ? *parent : text->gameObject()).SetActive(false);
}

void GoalHoleTextPopup::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("RChannelColorRadial", RChannelColorRadial);
  r.Field("GChannelColorRadial", GChannelColorRadial);
  r.Field("BChannelColorRadial", BChannelColorRadial);
  r.Field("ColoredText", ColoredText);
  r.State("loopingTimer", loopingTimer);
}

void GoalHoleTextPopup::Describe(ClassBuilder& t) {
  t.Method("Hide", &GoalHoleTextPopup::Hide).Summary("A text whose colour cycles once a second through three curves.");
}
