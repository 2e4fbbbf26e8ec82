/*
 * Lowers an alpha from 1 in one routine started with the object, writes it to both ends of the
 * line, then destroys the object.
 */
#include "game/hazards/HiddingHelperLines.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/LineRenderer.h"

HOLESHOT_COMPONENT(HiddingHelperLines);

void HiddingHelperLines::Start() { StartRoutine(HiddingLine()); }

Routine HiddingHelperLines::HiddingLine() {
  opacity = 1.f;
  while (opacity > 0.f) {
    if (auto* line = GetComponent<LineRenderer>()) {
      line->startColor.a = opacity;
      line->endColor.a = opacity;
    }
    opacity -= Time::deltaTime;
    co_await Seconds(kStep);
  }
  // Destroys the whole object, not only this component; without a line renderer the countdown
  // still runs and ends here.
  Object::Destroy(&gameObject());
}

void HiddingHelperLines::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.State("opacity", opacity);
}

void HiddingHelperLines::Describe(ClassBuilder& t) {
  t.Summary("A guide line that fades out in about a second and then removes itself.");
}
