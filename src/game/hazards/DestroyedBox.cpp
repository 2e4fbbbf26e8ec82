/*
 * Breaks a stacked box in one of three ways: its ball hits are used up, a body strikes it fast
 * enough, or it falls to the lowest row of its group. Each way starts delayDestroy, and destroyObj
 * acts only for the first timer to end. Start enters the box's height in the static MinBoundY
 * table that the boxes share, fills the hit count, makes the picture copies and starts routines
 * that settle the layer and the ignored magnets. Update then tests for the fall and keeps the
 * visible copy on the box.
 */
#include "game/hazards/DestroyedBox.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Reflector.h"
#include "engine/core/RunStatics.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/ball/Ball.h"
#include "game/hazards/AnimatedVisualBox.h"
#include "game/hazards/SwitchedParticle.h"
#include "game/level/LevelObjects.h"
#include "game/level/PlayerStats.h"
#include "game/mechanisms/AutoMagnetObj.h"
#include "game/mechanisms/MagnetObj.h"

HOLESHOT_COMPONENT(DestroyedBox);
HOLESHOT_RUN_STATICS(DestroyedBox);

// Maps the share of hits used up to a picture. With 3 needed, 2 left gives 2 * 1.1 / 3 = 0.73,
// picture 0; 1 left gives 1.4, picture 1; 0 left gives 2.07, picture 2. The added 0.1 keeps a
// rounding error from dropping a result just below a whole number. A count below 0 can give more
// than 2, which TakeHit limits to the last picture.
int DestroyedBox::DamagePicture(int needed, int left) {
  if (needed <= 0) return 2;
  float done = (static_cast<float>(needed - left) + 0.1f) / static_cast<float>(needed);
  return Mathf::Trunc(2.f * std::max(done, 0.f));
}

std::size_t DestroyedBox::Group() const {
  // An id outside the table moves to the nearest valid group, so -3 becomes 0 and the index always
  // fits MinBoundY.
  return static_cast<std::size_t>(std::clamp<std::int32_t>(GroupBoundId, 0, kGroupCount - 1));
}

void DestroyedBox::Start() {
  if (GroupBoundId < 0 || GroupBoundId >= kGroupCount)
    Log::Warning(name() + ": GroupBoundId " + std::to_string(GroupBoundId) + " is no group (0 to 6); group " +
                 std::to_string(Group()) + " is used");
  // The first box to start creates the table, and each box then lowers its group's entry if it
  // stands lower. The entry is therefore the true bottom row only after the whole group has
  // started.
  if (MinBoundY.empty()) MinBoundY.assign(kGroupCount, kNoBound);
  float height = transform().position().y;
  MinBoundY[Group()] = std::min(MinBoundY[Group()], height);

  PosYStart = height;
  rb = GetComponent<Rigidbody2D>();
  SwitchedSprite::Start();
  currentkickCount = neededKicksToOpen;
  rbMask = GetComponent<BoxCollider2D>();
  StartRoutine(DelayStart());
  if (Rigidbody2D* body = rb.get()) initalAngle = body->rotation();

  if (GameObject* pictureTemplate = AnimatedBox.get()) {
    GameObject* picture = AnimatedVisualBox::CopyPicture(*pictureTemplate, transform().position(), false);
    SpriteRenderer* own = sr.get();
    if (picture && own)
      if (auto* shown = picture->GetComponent<SpriteRenderer>()) {
        // The copy takes over the box's place in the drawing order, because the box's own sprite
        // is switched off below.
        shown->sortingLayerName = own->sortingLayerName;
        shown->sortingOrder = own->sortingOrder;
      }
    AnimatedBoxInstatiated = picture;
    AnimatedBoxInstatiatedStatic = AnimatedVisualBox::CopyPicture(*pictureTemplate, AnimatedVisualBox::kFarPlace, true);
    if (own) own->SetEnabled(false);
  }
  StartRoutine(DelayedDisableCollide());
}

Routine DestroyedBox::DelayStart() {
  co_await Seconds(kGroundedWindow);
  // A box that touched the ground within the window already stands at the bottom, so its fall test
  // is turned off for good. The others move to the pyramid layer, and since OnCollisionEnter2D
  // skips contacts within one layer, they stop counting as hits on each other.
  if (ThisGrounded)
    disableGroundDestroy = true;
  else
    gameObject().layer = kPyramidLayer;
}

Routine DestroyedBox::DelayedDisableCollide() {
  co_await NextFrame();
  BoxCollider2D* own = rbMask.get();
  if (!own) co_return;
  // The magnets pull the ball, not the boxes.
  if (AutoMagnetObj* automatic = AutoMagnetObj::PtrMagnet.get())
    if (CircleCollider2D* circle = automatic->GetAreaCicre()) Physics2D::IgnoreCollision(own, circle);
  for (MagnetObj* magnet : Object::FindObjectsOfType<MagnetObj>())
    for (Collider2D* collider : magnet->GetComponentsInChildren<Collider2D>(true))
      Physics2D::IgnoreCollision(own, collider);
}

void DestroyedBox::OnCollisionEnter2D(Collision2D& collision) {
  GameObject& other = collision.gameObject();
  if (other.CompareTag("PlayerBall")) AutoMagnetObj::DisableAppearByTimer();
  if (other.layer == gameObject().layer) return;
  if (Rigidbody2D* body = collision.rigidbody()) {
    TakeHit(collision, *body);
    return;
  }
  // Contacts with a rigidbody have returned above, so ground is noticed only when it has none.
  if (!ThisGrounded && other.CompareTag("PyramidGround")) ThisGrounded = true;
}

void DestroyedBox::TakeHit(Collision2D& collision, Rigidbody2D& other) {
  const bool byBall = collision.gameObject().CompareTag("PlayerBall");
  PlayerStats* stats = LevelObjects::Stats();
  float speed = other.velocity().magnitude();
  // With a best speed of 20 and a coefficient of 0.5, a body at 10 or more breaks the box at once,
  // whether or not it is the ball. Without stats the limit is 0, which turns this way of breaking
  // off.
  float breakingSpeed = stats ? stats->MaxStartedSpeed * PyramidKickCoeff : 0.f;
  // Before the level's first launch there is no best speed: a resting neighbour would break the box.
  if (breakingSpeed > 0.f && speed >= breakingSpeed) {
    currentkickCount = 0;
    if (byBall)
      if (Ball* ball = collision.gameObject().GetComponent<Ball>()) ball->RevertNormallMass();
  } else if (byBall) {
    currentkickCount -= 1;
  }
  if (GetSpriteCount() > 0)
    callSwitch(std::min(DamagePicture(neededKicksToOpen, currentkickCount), GetSpriteCount() - 1));
  if (currentkickCount < 1) StartRoutine(delayDestroy());
  if (byBall && stats) stats->addScore(pointsPerKick);
}

bool DestroyedBox::HasFallenToBottomRow() const {
  BoxCollider2D* mask = rbMask.get();
  if (MinBoundY.empty() || !mask) return false;
  float height = transform().position().y;
  float halfHeight = mask->bounds().extents.y;
  // Both tests must hold. The second keeps a box that began in the bottom row from breaking where
  // it stands. With the lowest row at 1 and a half height of 0.5, a box that started at 2 breaks
  // at 1.1: it is within 0.2 of the row and has moved 0.9.
  return height <= MinBoundY[Group()] + 0.2f && std::fabs(PosYStart - height) > halfHeight;
}

void DestroyedBox::Update() {
  Rigidbody2D* body = rb.get();
  // The test can stay true during the delay and start a timer each frame; broken_ lets only the
  // first of them act.
  if (body && !body->isKinematic() && !disableGroundDestroy && HasFallenToBottomRow()) StartRoutine(delayDestroy());
  if (GameObject* picture = AnimatedBoxInstatiated.get()) {
    picture->transform().SetPosition(transform().position());
    AnimatedVisualBox::ShowTilt(picture, body, initalAngle, kTiltDivisor);
  }
}

Routine DestroyedBox::delayDestroy() {
  co_await Seconds(kDestroyDelay);
  destroyObj();
}

void DestroyedBox::destroyObj() {
  // Several timers may end in one frame; the box breaks once.
  if (broken_) return;
  broken_ = true;
  if (GameObject* puff = SwitchedParticle::PuffAt(transform().position()))
    puff->transform().SetRotation(transform().rotation());
  // The picture is an object of its own that Update moves along, so it is destroyed explicitly
  // together with the box.
  if (GameObject* picture = AnimatedBoxInstatiated.get()) Object::Destroy(picture);
  Object::Destroy(&gameObject());
}

void DestroyedBox::Reflect(Reflector& r) {
  SwitchedSprite::Reflect(r);
  r.Field("neededKicksToOpen", neededKicksToOpen);
  r.Field("pointsPerKick", pointsPerKick);
  r.Field("PyramidKickCoeff", PyramidKickCoeff);
  r.Field("GroupBoundId", GroupBoundId);
  r.Field("AnimatedBox", AnimatedBox);
  r.State("currentkickCount", currentkickCount);
  r.State("PosYStart", PosYStart);
  r.State("rb", rb);
  r.State("rbMask", rbMask);
  r.State("initalAngle", initalAngle);
  r.State("ThisGrounded", ThisGrounded);
  r.State("disableGroundDestroy", disableGroundDestroy);
  r.State("AnimatedBoxInstatiated", AnimatedBoxInstatiated);
  r.State("AnimatedBoxInstatiatedStatic", AnimatedBoxInstatiatedStatic);
}

void DestroyedBox::Describe(ClassBuilder& t) {
  SwitchedSprite::Describe(t);
  t.Static("MinBoundY", &DestroyedBox::MinBoundY)
      .Method("destroyObj", &DestroyedBox::destroyObj)
      .Summary(
          "A pyramid box: breaks after its hits, at once when hit hard, or when fallen to its group's bottom row.");
}
