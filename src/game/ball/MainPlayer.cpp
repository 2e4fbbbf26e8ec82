/*
 * Draws the catapult around its ball and lets go of it after a launch. Start measures the layout
 * once: sprite layers, the direction from the posts to the ball, and the cradle's offset. While
 * the player may handle the ball, Update redraws the lines and cradle at its position and keeps
 * the start clips switched off. DelayedStart begins the release, which waits for the ball to turn
 * or stop, then hides the lines and cradle, changes the side sprites' layers and restores the
 * clips. A later redraw shows everything again for the next ball.
 */
#include "game/ball/MainPlayer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio/AudioCollection.h"
#include "game/ball/Ball.h"
#include "game/hazards/FireEmiter.h"
#include "game/level/GameManager.h"
#include "game/level/LevelObjects.h"

HOLESHOT_COMPONENT(MainPlayer);

namespace {
constexpr float kReleaseCheckPeriod = 0.025f;
constexpr float kReleaseWaitLimit = 0.5f;

SpriteRenderer* SpriteOf(const Ref<GameObject>& g) { return g ? g->GetComponent<SpriteRenderer>() : nullptr; }

// A missing sprite gives 0, which is also a valid id.
int LayerId(const SpriteRenderer* sprite) { return sprite ? SortingLayers::OrderOf(sprite->sortingLayerName) : 0; }

// The id serves as an index into the layer names; one out of range leaves the sprite's layer as it
// was.
void SetLayerId(SpriteRenderer* sprite, int id) {
  const auto& names = SortingLayers::names();
  if (sprite && id >= 0 && id < static_cast<int>(names.size()))
    sprite->sortingLayerName = names[static_cast<std::size_t>(id)];
}

/// The layer id of the object's first child's sprite, or `fallback` without one.
int ChildLayerId(const GameObject& g, int fallback) {
  if (g.children().empty()) return fallback;
  const SpriteRenderer* sprite = g.children().front()->GetComponent<SpriteRenderer>();
  return sprite ? LayerId(sprite) : fallback;
}

void SetLineEnd(LineRenderer* line, int index, Vec3 point) {
  if (!line) return;
  // Both ends must exist before either is set. Index 0 is the fixed end at the post and index 1
  // the end at the ball.
  if (line->positionCount() < 2) line->SetPositionCount(2);
  line->SetPosition(index, point);
}
}  // namespace

MainPlayer* MainPlayer::instance() { return LevelObjects::Catapult(); }

void MainPlayer::Start() {
  if (auto* own = GetComponent<SpriteRenderer>()) own->SetEnabled(false);
  // Each side sprite has two layers: its own while the ball is held, and that of its first child's
  // sprite after the release. Without such a child the two are the same and the release changes
  // nothing.
  if (HasSideSprites()) {
    CatpultSpriteLeftSidePreLayerOrder = LayerId(SpriteOf(CatapultLeftObj_Sprite));
    CatpultSpriteRightSidePreLayerOrder = LayerId(SpriteOf(CatapultRightObj_Sprite));
    CatpultSpriteLeftSideNewLayerOrder = ChildLayerId(*CatapultLeftObj_Sprite, CatpultSpriteLeftSidePreLayerOrder);
    CatpultSpriteRightSideNewLayerOrder = ChildLayerId(*CatapultRightObj_Sprite, CatpultSpriteRightSidePreLayerOrder);
  }
  if (CatapultLeftLine) {
    // The right line is a copy of the left one under the same parent, so only the left needs
    // setting up.
    CatapultRightLine = Instantiate(*CatapultLeftLine, CatapultLeftLine->transform().parent());
    if (CatapultLeftObj_POS) SetLineEnd(CatapultLeftLine.get(), 0, CatapultLeftObj_POS->transform().position());
    if (CatapultRightObj_POS) SetLineEnd(CatapultRightLine.get(), 0, CatapultRightObj_POS->transform().position());
  }
  // The radius is read once, so the ball must be set and created before this point for it to count
  // in the offset and line ends below.
  if (BallObject) SphereRadius = BallObject->initalSphereRadius;
  Vec3 mid;
  if (CatapultLeftObj_POS && CatapultRightObj_POS)
    mid = (CatapultLeftObj_POS->transform().position() + CatapultRightObj_POS->transform().position()) * 0.5f;
  // Points from the middle between the posts to the ball where it stands at Start. The release
  // later compares the ball's motion with this direction, so it has to be taken before any pull.
  Vec2 dir = Mathf::Unit(Vec2(BallPosition()) - Vec2(mid));
  CatpultDirNormalized = Vec3(dir);
  // The catapult is handled as either vertical or horizontal, by the larger component; an exact
  // diagonal counts as horizontal.
  bool vertical = std::fabs(dir.y) > std::fabs(dir.x);
  if (CatapultSprite) {
    Vec3 euler = CatapultSprite->transform().eulerAngles();
    CatapultSprite->transform().SetEulerAngles({euler.x, euler.y, vertical ? 0.f : -90.f});
  }
  // With a marker height of 0.1 and a radius of 0.25, r is -0.15: the cradle sits at (0, -0.15)
  // from the ball when vertical and at (-0.15, 0) when horizontal.
  float r = (CatapultUpOffset ? CatapultUpOffset->transform().localPosition.y : 0.f) - SphereRadius;
  CalculatedBallOffset = vertical ? Vec3(0.f, r, 0.f) : Vec3(r, 0.f, 0.f);
  PositionLineDrawUpdate();
  _instance = this;
}

void MainPlayer::Update() {
  if (!BallObject || !GameManager::Ball_user_manipulation) return;
  PositionLineDrawUpdate();
  // The clips are switched off once per hold, not every frame. The flag is set after the call
  // because the call itself clears it.
  if (!isBoundDisabled) {
    enableOrDisableBouds(false);
    isBoundDisabled = true;
  }
}

void MainPlayer::SetBallObject(Ball* BallObject_f) {
  BallObject = BallObject_f;
  // The body is kept beside the ball because positions and velocities are read from it; a null
  // ball clears both.
  realball = BallObject_f ? BallObject_f->rb.get() : nullptr;
  IsAlreadyHaveBall = true;
}

bool MainPlayer::HasSideSprites() const { return CatapultLeftObj_Sprite && CatapultRightObj_Sprite; }

void MainPlayer::SetSideLayers(int left, int right) {
  if (!HasSideSprites()) return;
  SetLayerId(SpriteOf(CatapultLeftObj_Sprite), left);
  SetLayerId(SpriteOf(CatapultRightObj_Sprite), right);
}

Vec3 MainPlayer::BallPosition() const {
  // The body's position comes first, then the ball's transform, then the catapult's own place, so
  // drawing works even with no ball. The body's position is flat, so z becomes 0.
  if (realball) {
    Vec2 p = realball->position();
    return {p.x, p.y, 0.f};
  }
  return BallObject ? BallObject->transform().position() : transform().position();
}

void MainPlayer::PositionLineDrawUpdate() {
  // Undoes what the release hid or changed, so one call is enough to show the catapult ready
  // again.
  SetSideLayers(CatpultSpriteLeftSidePreLayerOrder, CatpultSpriteRightSidePreLayerOrder);
  if (CatapultLeftLine) CatapultLeftLine->SetEnabled(true);
  if (CatapultRightLine) CatapultRightLine->SetEnabled(true);
  Vec3 ball = BallPosition();
  if (CatapultSprite) {
    CatapultSprite->SetActive(true);
    // The cradle moves before the side points are read, so a side object parented to it gives its
    // new position.
    CatapultSprite->transform().SetPosition(ball + CalculatedBallOffset);
  }
  // Without side objects the lines end one radius to each side of the ball: at (1, 2) with radius
  // 0.25 they meet it at (0.75, 2) and (1.25, 2).
  Vec3 left =
      CatpultSpriteLeftSide ? CatpultSpriteLeftSide->transform().position() : Vec3(ball.x - SphereRadius, ball.y, 0.f);
  Vec3 right = CatpultSpriteRightSide ? CatpultSpriteRightSide->transform().position()
                                      : Vec3(ball.x + SphereRadius, ball.y, 0.f);
  SetLineEnd(CatapultLeftLine.get(), 1, left);
  SetLineEnd(CatapultRightLine.get(), 1, right);
}

void MainPlayer::enableOrDisableBouds(bool operand) {
  // Cleared for both values of operand; a caller that switches the clips off has to set it again
  // afterwards, as Update does.
  isBoundDisabled = false;
  for (auto& bound : StartClipBound) {
    GameObject* g = bound.get();
    if (!g) continue;
    // Only the first kind found is switched: the body if there is one, otherwise a box, otherwise
    // a circle.
    if (auto* body = g->GetComponent<Rigidbody2D>())
      body->simulated = operand;
    else if (auto* box = g->GetComponent<BoxCollider2D>())
      box->SetEnabled(operand);
    else if (auto* circle = g->GetComponent<CircleCollider2D>())
      circle->SetEnabled(operand);
  }
}

void MainPlayer::DelayedStart() {
  StartRoutine(CatapultRelease());
  if (FireEmiter::innerActivationCounter > 0) {
    // The loop runs over a copy, so a callback may add or remove entries of the list without
    // disturbing it.
    auto callbacks = onPushDeactivatedCallback;
    for (auto& callback : callbacks)
      if (callback) callback();
  }
}

Routine MainPlayer::CatapultRelease() {
  // A catapult without a right line still lets its ball go; only a hidden one means "already let go".
  if (!GameManager::GameBallPushStarted || (CatapultRightLine && !CatapultRightLine->enabled())) co_return;
  if (AudioCollection* sounds = LevelObjects::Sounds()) sounds->play("Pop", false);
  // The ball's velocity is first looked at a frame later, not in the frame of the launch.
  co_await NextFrame();
  // True while the ball still moves towards the side where it stood at Start. Turning back,
  // stopping or losing the body ends the wait, and the time limit of 0.5 s ends it in any case.
  auto leaving = [this] {
    return realball && Vec2::Dot(Vec2(CatpultDirNormalized), Mathf::Unit(realball->velocity())) > 0.f;
  };
  // Bounded by the game time passed, not by the count of checks: a check waits at least a frame.
  const float start = Time::time;
  while (Time::time - start < kReleaseWaitLimit && leaving()) co_await Seconds(kReleaseCheckPeriod);
  if (CatapultLeftLine) CatapultLeftLine->SetEnabled(false);
  // The hidden right line also marks the release as done: a second release started before the next
  // redraw returns at once.
  if (CatapultRightLine) CatapultRightLine->SetEnabled(false);
  SetSideLayers(CatpultSpriteLeftSideNewLayerOrder, CatpultSpriteRightSideNewLayerOrder);
  if (CatapultSprite) CatapultSprite->SetActive(false);
  IsAlreadyHaveBall = false;
  // Clips that the hold never switched off are left alone. The call clears the flag, so the next
  // hold switches them off again.
  if (isBoundDisabled) enableOrDisableBouds(true);
}

void MainPlayer::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("CatapultLeftLine", CatapultLeftLine);
  r.Field("CatapultSprite", CatapultSprite);
  r.Field("CatapultLeftObj_POS", CatapultLeftObj_POS);
  r.Field("CatapultRightObj_POS", CatapultRightObj_POS);
  r.Field("CatapultLeftObj_Sprite", CatapultLeftObj_Sprite);
  r.Field("CatapultRightObj_Sprite", CatapultRightObj_Sprite);
  r.Field("CatapultUpOffset", CatapultUpOffset);
  r.Field("CatpultSpriteLeftSide", CatpultSpriteLeftSide);
  r.Field("CatpultSpriteRightSide", CatpultSpriteRightSide);
  r.Field("StartClipBound", StartClipBound);
  // From here on come values found at run time; the ones above are set by the designer.
  r.State("BallObject", BallObject);
  r.State("realball", realball);
  r.State("IsAlreadyHaveBall", IsAlreadyHaveBall);
  r.State("SphereRadius", SphereRadius);
  r.State("CatapultRightLine", CatapultRightLine);
  r.State("CatpultSpriteLeftSidePreLayerOrder", CatpultSpriteLeftSidePreLayerOrder);
  r.State("CatpultSpriteRightSidePreLayerOrder", CatpultSpriteRightSidePreLayerOrder);
  r.State("CatpultSpriteLeftSideNewLayerOrder", CatpultSpriteLeftSideNewLayerOrder);
  r.State("CatpultSpriteRightSideNewLayerOrder", CatpultSpriteRightSideNewLayerOrder);
  r.State("CatpultDirNormalized", CatpultDirNormalized);
  r.State("CalculatedBallOffset", CalculatedBallOffset);
  r.State("isBoundDisabled", isBoundDisabled);
}

void MainPlayer::Describe(ClassBuilder& t) {
  t.Summary("The catapult: elastic lines, cradle, side sprites and start clip colliders.");
  // The setter ignores its argument, so the property can be read but not replaced.
  t.StaticProperty<Ref<MainPlayer>>(
      "instance", [] { return Ref<MainPlayer>(instance()); }, [](const Ref<MainPlayer>&) {});
  t.Method("SetBallObject", &MainPlayer::SetBallObject);
  t.Method("PositionLineDrawUpdate", &MainPlayer::PositionLineDrawUpdate);
  t.Method("DelayedStart", &MainPlayer::DelayedStart);
  t.Method("enableOrDisableBouds", &MainPlayer::enableOrDisableBouds);
}
