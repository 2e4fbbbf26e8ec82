/*
 * Warns of holes that the HUD's top bar would hide even with the view at its highest. `Run` turns
 * the bar's depth into world units, subtracts it from the highest view top, and compares each
 * hole's upper edge with the resulting line.
 */
#include "game/holes/HoleTopBarCheck.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/camera/CameraMoving.h"
#include "game/holes/BaseHoleObject.h"
#include "game/menus/HudContainerScript.h"

HOLESHOT_CONTENT_RULE(&HoleTopBarCheck::Run);

namespace {
// The shape every level is laid out for; wider windows only add margins beside it.
constexpr Vec2 kTopBarView{540.f, 960.f};

/// The highest line the player ever sees: the camera's top edge, or the top of the level's bounds
/// on a level tall enough for the camera to follow the ball up there.
float HighestViewTop(const Scene& scene, const Camera& camera) {
  // `orthographicSize` is half the view's height, hence the doubling wherever the full height is
  // needed.
  float top = camera.transform().position().y + camera.orthographicSize;
  auto* moving = ContentRules::FirstOf<CameraMoving>(scene);
  if (!moving || !moving->ObjectBounds) return top;
  auto* box = moving->ObjectBounds->GetComponent<BoxCollider2D>();
  if (!box) return top;
  const Transform& t = moving->ObjectBounds->transform();
  float boundsTop = t.TransformPoint(box->offset + Vec2{0.f, box->size.y * 0.5f}).y;
  float boundsBottom = t.TransformPoint(box->offset - Vec2{0.f, box->size.y * 0.5f}).y;
  // With a size of 5 the view is 10 high, so only bounds taller than 12 count as followed.
  bool follows = boundsTop - boundsBottom > 1.2f * 2.f * camera.orthographicSize;
  return follows ? std::max(top, boundsTop) : top;
}

/// The hole proper; the rim of its coin may touch the bar.
float HoleReach(const BaseHoleObject& hole) {
  auto* circle = hole.GetComponent<CircleCollider2D>();
  if (!circle) return 0.f;
  Vec3 s = hole.transform().lossyScale();
  // Absolute values keep a mirrored hole's reach positive: radius 0.5 at scale (-2, 1) reaches 1.
  return circle->radius * std::max(std::abs(s.x), std::abs(s.y));
}

}  // namespace

float HoleTopBarCheck::BarDepth(const GameObject& hud, float viewHeight) {
  auto* canvas = hud.GetComponent<Canvas>();
  if (!canvas) return 0.f;
  float depthUnits = 0.f;
  for (int i = 0; i < hud.transform().childCount(); ++i) {
    const GameObject& g = hud.transform().GetChild(i)->gameObject();
    auto* rect = g.GetComponent<RectTransform>();
    // Only active direct children anchored to the top edge count; anything stretched down from it
    // is skipped.
    if (!g.activeSelf() || !rect || rect->anchorMin.y < 1.f || rect->anchorMax.y < 1.f) continue;
    // Measured from the top anchor, so downward is negative: position -10, pivot 1 and height 80
    // give -90, a depth of 90.
    float bottom = rect->anchoredPosition.y - rect->pivot.y * rect->sizeDelta.y;
    depthUnits = std::max(depthUnits, -bottom);
  }
  Rect area = canvas->Area(kTopBarView);
  float pixels = depthUnits * canvas->ScaleFactor(kTopBarView);
  // The bar's share of the canvas height is applied to the view: 45 pixels of 900 in a view 10
  // high give 0.5.
  return area.height > 0.f ? pixels / area.height * viewHeight : 0.f;
}

void HoleTopBarCheck::Run(const ContentRules::Subject& subject, std::vector<std::string>& warnings) {
  const Camera* camera = ContentRules::MainCamera(subject.scene);
  auto* hud = ContentRules::FirstOf<HudContainerScript>(subject.scene);
  if (!camera || !hud) return;
  const float depth = BarDepth(hud->gameObject(), 2.f * camera->orthographicSize);
  const float lowestCovered = HighestViewTop(subject.scene, *camera) - depth;
  for (BaseHoleObject* hole : ContentRules::AllOf<BaseHoleObject>(subject.scene)) {
    Vec2 at = hole->transform().position();
    // A hole that just touches the line passes: with the line at 4.5 and a reach of 0.5, a centre
    // at 4.0 is accepted and 4.1 is reported.
    if (at.y + HoleReach(*hole) <= lowestCovered) continue;
    std::ostringstream line;
    line << std::fixed << std::setprecision(2) << subject.file << ": hole " << ContentRules::Named(hole->gameObject())
         << " at " << at.x << ", " << at.y << " reaches under the HUD's top bar (below " << lowestCovered
         << " at the highest view): the player cannot see it";
    warnings.push_back(line.str());
  }
}
