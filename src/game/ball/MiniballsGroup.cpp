#include "game/ball/MiniballsGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Reflector.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio/AudioCollection.h"
#include "game/hazards/SwitchedParticle.h"
#include "game/hazards/SwitchedSprite.h"
#include "game/level/LevelObjects.h"
#include "game/level/PlayerStats.h"

HOLESHOT_COMPONENT(MiniballsGroup);

namespace {
constexpr float kBreakDelay = 0.1f;  // scaled seconds between the last hit and the break
constexpr int kSmokeRows = 3;        // puffs along each side of the smoke area
constexpr int kSmokeSortingOrder = 3;
constexpr float kSmokeSpreadMin = 0.7f;
}  // namespace

void MiniballsGroup::Start() { currentkickCount = neededKicksToOpen; }

int MiniballsGroup::DamageState(int remaining, int needed) {
  // A box that needs no hits is broken from the start (and is never divided by zero).
  float share = needed > 0 ? static_cast<float>(remaining) / static_cast<float>(needed) : 0.f;
  return static_cast<int>(Mathf::Lerp(2.f, 0.f, share));
}

void MiniballsGroup::OnCollisionEnter2D(Collision2D& collision) {
  Rigidbody2D* body = collision.rigidbody();
  if (!body || breaking_) return;
  PlayerStats* stats = LevelObjects::Stats();
  float hardSpeed = 0.5f * (stats ? stats->MaxStartedSpeed : 0.f);
  if (body->velocity().magnitude() >= hardSpeed)
    currentkickCount = std::max(currentkickCount - 2, 0);
  else
    currentkickCount -= 1;
  if (SwitchedSprite* picture = SwBox.get()) picture->callSwitch(DamageState(currentkickCount, neededKicksToOpen));
  if (currentkickCount <= 0) {
    // Only one break, however many hits land in its last tenth of a second.
    breaking_ = true;
    StartRoutine(BreakAfterDelay());
  }
}

Routine MiniballsGroup::BreakAfterDelay() {
  co_await Seconds(kBreakDelay);
  BreakBox();
}

void MiniballsGroup::BreakBox() {
  PuffSmoke();
  if (AudioCollection* sounds = LevelObjects::Sounds()) sounds->play("Ball_Falls", false);
  if (GameObject* pile = CreatedPyramid.get()) pile->SetActive(true);
  Object::Destroy(&gameObject());
}

void MiniballsGroup::PuffSmoke() {
  BoxCollider2D* area = SmokeRectCollider.get();
  if (!area) return;
  const Bounds bounds = area->bounds();
  const Vec3 offset = SmokeOffset ? SmokeOffset->transform().position() : Vec3();
  // The box's smoke rule pairs the area's height with x and its width with y; the level places
  // `SmokeOffset` so that the puffs cover the box.
  for (int i = 0; i < kSmokeRows; ++i) {
    for (int j = 0; j < kSmokeRows; ++j) {
      float r1 = Random::Range(kSmokeSpreadMin, 1.f);
      float r2 = Random::Range(kSmokeSpreadMin, 1.f);
      float a = Mathf::Lerp(bounds.min().y, bounds.max().y, static_cast<float>(j) / kSmokeRows * r1);
      float b = Mathf::Lerp(bounds.min().x, bounds.max().x, static_cast<float>(i) / kSmokeRows * r2);
      GameObject* puff = SwitchedParticle::PuffAt(Vec3(offset.x + a, offset.y + b, 0.f));
      if (auto* renderer = puff ? puff->GetComponent<SpriteRenderer>() : nullptr)
        renderer->sortingOrder = kSmokeSortingOrder;
    }
  }
}

void MiniballsGroup::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("neededKicksToOpen", neededKicksToOpen);
  r.Field("SwBox", SwBox);
  r.Field("SmokeRectCollider", SmokeRectCollider);
  r.Field("SmokeOffset", SmokeOffset);
  r.Field("CreatedPyramid", CreatedPyramid);
  r.State("currentkickCount", currentkickCount);
}

void MiniballsGroup::Describe(ClassBuilder& t) {
  t.Method("BreakBox", &MiniballsGroup::BreakBox)
      .StaticMethod("DamageState", &MiniballsGroup::DamageState)
      .Summary("The breakable box around a pile of small balls: worn down by hits, shows the pile when broken.");
}
