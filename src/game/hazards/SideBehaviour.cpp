#include "game/hazards/SideBehaviour.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Reflector.h"
#include "engine/core/RunStatics.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"

HOLESHOT_COMPONENT(SideBehaviour);
HOLESHOT_RUN_STATICS(SideBehaviour);

namespace {
// Halves go to the even neighbour, as the tilt's rounding wants.
float NearestEven(float x) { return std::nearbyint(x); }
}  // namespace

float SideBehaviour::TiltPosition(float rotation, float initalAngle, float divisor, bool& left) {
  float r = (rotation - initalAngle) * 1.05f;
  float a = std::fabs(r) / 90.f;
  float deviation = std::fabs(a - NearestEven(a)) * 90.f;
  left = r - 90.f * NearestEven(r / 90.f) > 0.f;
  return Mathf::Clamp(deviation / divisor, 0.f, 1.f);
}

std::string SideBehaviour::TiltSprite(float rotation, float initalAngle, float divisor) {
  if (LeftSprites.empty()) return {};
  bool left = false;
  float t = TiltPosition(rotation, initalAngle, divisor, left);
  const std::vector<std::string>& list = left ? LeftSprites : RightSprites;
  // Only one side recorded so far: nothing to show for the other.
  if (list.empty()) return {};
  return list[static_cast<std::size_t>(Mathf::Trunc(t * static_cast<float>(list.size() - 1)))];
}

void SideBehaviour::ResetForNewRun() {
  RightSprites.clear();
  LeftSprites.clear();
  CurrentSprite = nullptr;
  prevSprite.clear();
  currentState = 0;
}

void SideBehaviour::OnStateEnter(Animator& animator, const std::string&) {
  currentState = RecordedState();
  prevSprite.clear();
  CurrentSprite = animator.GetComponent<SpriteRenderer>();
}

void SideBehaviour::OnStateUpdate(Animator&, const std::string&) {
  SpriteRenderer* renderer = CurrentSprite.get();
  if (currentState != RecordedState() || !renderer || renderer->sprite == prevSprite) return;
  std::vector<std::string>& list = currentState == 0 ? RightSprites : LeftSprites;
  // Every box plays the animation on its own far copy, and a looping clip plays it again and
  // again: the list keeps one pass, or its places would no longer follow the tilt.
  if (std::find(list.begin(), list.end(), renderer->sprite) == list.end()) list.push_back(renderer->sprite);
  prevSprite = renderer->sprite;
}

void SideBehaviour::Reflect(Reflector& r) { Component::Reflect(r); }

void SideBehaviour::Describe(ClassBuilder& t) {
  t.Static("RightSprites", &SideBehaviour::RightSprites)
      .Static("LeftSprites", &SideBehaviour::LeftSprites)
      .Static("currentState", &SideBehaviour::currentState)
      .Summary("Records the right-hand pictures of a box's tilt animation into RightSprites.");
}
