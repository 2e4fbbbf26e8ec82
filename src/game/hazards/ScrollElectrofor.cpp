/*
 * Turns slider movement into a charge and into requests to the magnet. setSlidingVal stores the
 * slider's value and adds to AverageChangeValCounter at each reversal; Update lets prevInertiaVal
 * trail that value, turns the crank while the gap is wide, and then asks for the magnet if
 * charged. Once per AverageCountPeriod the counter is halved, so it shrinks unless winding goes
 * on.
 */
#include "game/hazards/ScrollElectrofor.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "game/mechanisms/AutoMagnetObj.h"

HOLESHOT_COMPONENT(ScrollElectrofor);

void ScrollElectrofor::setSlidingVal(float val) {
  bool up = slider_val < val;
  // Only a change of direction adds: after rising to 0.8 with prevInertiaVal at 0.5, a drop to 0.3
  // adds 0.5 × 0.2 = 0.1. Further values on the way down add nothing.
  if (up != IncreaseOrDecrease)
    AverageChangeValCounter += std::fabs(slider_val - val) * std::fabs(val - prevInertiaVal);
  IncreaseOrDecrease = up;
  slider_val = val;
}

bool ScrollElectrofor::StateChargedChange() {
  bool charged = GetChargetActive();
  bool changed = charged != PrevChargedVal;
  // Storing the state uses up the change, so a second call right after returns false.
  PrevChargedVal = charged;
  return changed;
}

void ScrollElectrofor::Update() {
  prevInertiaVal += Time::deltaTime * (slider_val - prevInertiaVal) * kFollow;
  bool requested = false;
  if (std::fabs(slider_val - prevInertiaVal) > kMovingGap) {
    // A second step in the same frame, so the follower catches up faster while the gap is wide.
    prevInertiaVal += Time::deltaTime * (slider_val - prevInertiaVal) * kFollow;
    TurnCrank();
    if (GetChargetActive()) {
      SetMagnetRequest(true);
      interactByUser = true;
      requested = true;
    } else {
      SetMagnetRequest(false);
      if (Input::touchCount() == 0 && !Input::GetMouseButton(0)) interactByUser = false;
    }
  }
  if (Time::fixedTime > AverageCountTimer) {
    // The flag covers this frame alone: a crank at rest or uncharged when the period ends loses
    // its request.
    if (!requested) {
      SetMagnetRequest(false);
      interactByUser = false;
    }
    AverageCountTimer = Time::fixedTime + AverageCountPeriod;
    AverageChangeValCounter *= 0.5f;
  }
}

void ScrollElectrofor::TurnCrank() {
  float t = Mathf::Clamp01(prevInertiaVal);
  transform().SetLocalRotation(MinAngleEuler + (MaxAngleEuler - MinAngleEuler) * t);
}

void ScrollElectrofor::SetMagnetRequest(bool on) {
  if (AutoMagnetObj* magnet = AutoMagnetObj::PtrMagnet.get()) magnet->SetRequestToMagnetByUser(on);
}

void ScrollElectrofor::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("MinAngleEuler", MinAngleEuler);
  r.Field("MaxAngleEuler", MaxAngleEuler);
  r.Field("AverageCountPeriod", AverageCountPeriod);
  r.State("slider_val", slider_val);
  r.State("prevInertiaVal", prevInertiaVal);
  r.State("IncreaseOrDecrease", IncreaseOrDecrease);
  r.State("AverageChangeValCounter", AverageChangeValCounter);
  r.State("AverageCountTimer", AverageCountTimer);
  r.State("PrevChargedVal", PrevChargedVal);
  r.State("interactByUser", interactByUser);
}

void ScrollElectrofor::Describe(ClassBuilder& t) {
  t.Method("setSlidingVal", &ScrollElectrofor::setSlidingVal)
      .Method("GetChargetActive", &ScrollElectrofor::GetChargetActive)
      .Summary(
          "The electrofor crank: winding its slider back and forth charges it, and while charged it "
          "summons the automatic magnet for the player.");
}
