/*
 * Runs a snail as several routines that work together through shared flags. Update starts one
 * decision at a time, which reads the ball, the launch state and the hide state and then starts an
 * outward or a return crawl. A hit starts the hide routine, which drops the crawl flag. A press
 * starts the carry routine and a release the placing routine, whose last step, PutDown, clears the
 * drag flag and so ends the carry. The static otherSnailMoving is shared by the snails and lets
 * one be carried at a time.
 */
#include "game/mechanisms/Mover_object.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Reflector.h"
#include "engine/core/RunStatics.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio/AudioCollection.h"
#include "game/ball/Ball.h"
#include "game/ball/Touchable.h"
#include "game/hazards/ApearedGate.h"
#include "game/hazards/BarrelObject.h"
#include "game/hazards/FireEmiter.h"
#include "game/level/GameManager.h"
#include "game/mechanisms/BoxHand.h"
#include "game/mechanisms/MoverPlaceHelper.h"
#include "game/mechanisms/Mover_animator.h"

HOLESHOT_COMPONENT(Mover_object);
HOLESHOT_RUN_STATICS(Mover_object);

namespace {
constexpr float kBoundsMargin = 1.1f;   // the side rays start this far out, in half widths
constexpr float kNoWall = 1000.f;       // the bound when no wall is seen
constexpr float kFastBall = 5.f;        // horizontal speed above which the bounds are halved
constexpr float kNearLookAhead = 0.1f;  // seconds of the ball's speed added to the near band
constexpr float kSamePlace = 0.4f;      // crawls starting closer than this count as the same place
constexpr int kSamePlaceCrawls = 3;     // crawls in a row from the same place before one is skipped
constexpr float kCrawlDelay = 0.5f;     // seconds between deciding and crawling
constexpr float kOutAgain = 0.1f;       // distance travelled that counts as out
constexpr float kDecisionRest = 0.1f;   // seconds between two decisions
constexpr float kExtraHidding = 2.f;    // seconds a hit adds to a hidden snail
constexpr float kPauseMin = 1.f, kPauseMax = 5.f;
constexpr float kLaunchHideMin = 1.f, kLaunchHideMax = 3.f;
constexpr float kCarryStart = 0.1f;  // seconds before a picked-up snail hides
constexpr float kTouchTargetScale = 1.2f;
constexpr float kMagnetAway = 1000.f;  // automatic magnets are moved this far up while placing
constexpr float kMagnetShift = 0.1f;
constexpr int kWallLayer = 0;
constexpr int kSettledLayer = 9;
constexpr int kMoverPlaceHelpersLayer = 12;

void PlayMoverSound(const char* key) {
  if (AudioCollection* sounds = AudioCollection::Instance()) sounds->play(key, false);
}

// Each hit of a side ray is tested with this, so a trigger, an auto magnet or the placing field in
// front of a wall does not shorten the bound.
bool IsSideWall(const Collider2D& c) {
  if (c.isTrigger || c.CompareTag("AutoMagnet") || c.CompareTag("Placefield")) return false;
  int layer = c.gameObject().layer;
  return layer == kWallLayer || layer == kSettledLayer;
}

// Looks at all hits and keeps the smallest distance, so the order of the hits does not matter. A
// wall 1000 or more away gives the same result as no wall.
float NearestWall(Vec2 from, Vec2 direction) {
  float nearest = kNoWall;
  for (const RaycastHit2D& hit : Physics2D::RaycastAll(from, direction))
    if (Collider2D* c = hit.collider(); c && IsSideWall(*c) && hit.distance < nearest) nearest = hit.distance;
  return nearest;
}
}  // namespace

// --- set-up and every frame ---

void Mover_object::Start() {
  HelperObject::Start();
  if (Ball* ball = Object::FindObjectOfType<Ball>()) {
    BallObject = &ball->gameObject();
    BallRigidBody = ball->rb;
  }
  // Comes after the ball lookup because a fast ball halves the bounds.
  Recallculate_side_bounds();
  isEnemy = true;
  PrevTransformMove = transform().position().x;
  MakeHelpers();
  Sr = GetComponentInChildren<SpriteRenderer>();
  // The sprite's own layer and order are kept so that SortAgainstBarrels can restore them when no
  // barrel is above the snail.
  if (SpriteRenderer* sprite = Sr.get()) {
    inital_sortingLayerID = sprite->sortingLayerOrder();
    initialSortingLayer_ = sprite->sortingLayerName;
    initialSortingOrder_ = sprite->sortingOrder;
  }
  for (BarrelObject* barrel : Object::FindObjectsOfType<BarrelObject>()) AllBarels.emplace_back(barrel);
}

// Makes both helpers from the same prefab: the first becomes the place test, the second the touch
// target. Neither is made a child of the snail, so Update moves them along. Without the prefab the
// snail has neither, and the code that uses them checks for that.
void Mover_object::MakeHelpers() {
  Vec3 here = transform().position();
  if (GameObject* icon = DisablePlacingIcon.get()) {
    PlacingIconInstanced = Object::Instantiate(*icon, here, transform().eulerAngles().z);
    if (GameObject* copy = PlacingIconInstanced.get()) {
      copy->transform().SetParent(&transform());
      copy->SetActive(false);
    }
  }
  MoverPlaceHelper* prefab = moverPlacePrefab.get();
  if (!prefab) return;
  if (MoverPlaceHelper* test = Object::Instantiate(*prefab, here, 0.f)) {
    test->gameObject().SetActive(true);
    test->SetIgnoreCollision(rbMask.get());
    // The test's area is only wanted while the snail is carried; at rest it would take the
    // presses meant for the snail.
    test->ChangePlaceState(false);
    instatiatedPlaceHelper = test;
  }
  if (MoverPlaceHelper* target = Object::Instantiate(*prefab, here, 0.f)) {
    // The target is a separate object and not a child of the snail, so its callbacks hold a Ref
    // and look the snail up at each press instead of keeping a bare this.
    Ref<Mover_object> self(this);
    target->RegisterMouseDownCallbacks(
        [self] {
          if (Mover_object* snail = self.get()) snail->OnMouseDown();
        },
        [self] {
          if (Mover_object* snail = self.get()) snail->OnMouseUp();
        });
    target->SetIgnoreCollision(rbMask.get());
    // A target 1 unit wide becomes 1.2 units wide, which makes the snail easier to hit with a
    // finger.
    target->transform().localScale = target->transform().localScale * kTouchTargetScale;
    target->gameObject().SetActive(true);
    instatiatedSelectHelper = target;
  }
  // The touch target follows the snail, so the place test would always find it in the way.
  if (MoverPlaceHelper* test = instatiatedPlaceHelper.get(); test && instatiatedSelectHelper)
    for (Collider2D* a : test->gameObject().GetComponents<Collider2D>())
      for (Collider2D* b : instatiatedSelectHelper->gameObject().GetComponents<Collider2D>())
        Physics2D::IgnoreCollision(a, b);
}

void Mover_object::Update() {
  HelperObject::Update();
  if (GameObject* icon = PlacingIconInstanced.get()) {
    bool show = !DisablePlacingIcon;
    if (icon->activeSelf() != show) icon->SetActive(show);
  }
  // The rate is in refreshes per second: at 10, a refresh comes once more than 0.1 s of fixed time
  // has passed. Zero or less switches the refresh off and also keeps the division from running
  // with zero.
  if (UpdateClosestBallRate > 0 &&
      Time::fixedTime - prevUpdateTimer > 1.f / static_cast<float>(UpdateClosestBallRate)) {
    FindClosestBall();
    // Face compares the position with PrevTransformMove, so it has to run before the next line
    // stores the new one. In its shell the snail keeps the direction it had.
    if (!ShowsHidding()) Face();
    PrevTransformMove = transform().position().x;
    prevUpdateTimer = Time::fixedTime;
  }
  // The routine clears decisionRunning as its last step, so its waits hold back the next decision
  // and two never overlap.
  if (!decisionRunning) StartRoutine(CheckSmailMoving());
  // Whatever caused the hiding, the crawl flag is dropped while it shows, so that a new crawl can
  // be chosen once the snail is out again.
  if (ShowsHidding()) Started_move = false;
  Vec3 here = transform().position();
  // The test's object is switched off at the end of a carry and then stays where it was until the
  // next carry switches it on.
  if (MoverPlaceHelper* test = instatiatedPlaceHelper.get(); test && test->gameObject().activeSelf())
    test->transform().SetPosition(here);
  if (MoverPlaceHelper* target = instatiatedSelectHelper.get()) target->transform().SetPosition(here);
  if (Input::GetKeyDown("space")) HitByBall(false);
  // Drains the extra hiding time by one second per second, whether or not a hide is running. Hits
  // add to it without a limit of their own; this clamp is what caps the sum.
  additionalHiddingTimer = Mathf::Clamp(additionalHiddingTimer - Time::deltaTime, 0.f, kMaxExtraHiding);
  SortAgainstBarrels();
}

// One barrel that is higher than the snail and nearer than kBarrelSortDistance is enough to change
// the sorting. The check runs every frame, so the sprite returns to its own layer as soon as no
// such barrel is left.
void Mover_object::SortAgainstBarrels() {
  SpriteRenderer* sprite = Sr.get();
  if (!sprite || AllBarels.empty()) return;
  Vec3 here = transform().position();
  bool underBarrel = false;
  for (const Ref<BarrelObject>& barrel : AllBarels)
    if (BarrelObject* b = barrel.get()) {
      Vec3 there = b->transform().position();
      underBarrel |= there.y - here.y > 0.f && Vec2::Distance(there, here) < kBarrelSortDistance;
    }
  sprite->sortingLayerName = underBarrel ? "GameObjects" : initialSortingLayer_;
  // Back to its own place: the snail's picture is drawn over the ground props as it always was.
  sprite->sortingOrder = underBarrel ? 2 : initialSortingOrder_;
}

// Of two equally near balls the first one found is kept. When there is no ball, the earlier
// references stay as they are.
void Mover_object::FindClosestBall() {
  Vec2 here = transform().position();
  float best = std::numeric_limits<float>::max();
  for (Ball* ball : Object::FindObjectsOfType<Ball>()) {
    float d = Vec2::Distance(ball->transform().position(), here);
    if (d < best) {
      best = d;
      BallObject = &ball->gameObject();
      BallRigidBody = ball->rb;
    }
  }
}

void Mover_object::Face() {
  Vec3& scale = transform().localScale;
  // Moving right gives a negative x scale and moving left a positive one: with a scale of 0.5,
  // going from x 2 to 2.3 gives -0.5. Taking the absolute value first keeps repeated calls in one
  // direction from flipping the picture back and forth.
  scale.x = -std::fabs(scale.x) * Mathf::Sign(transform().position().x - PrevTransformMove);
}

// This is what the animator shows, while SnailHidden says whether the snail has to stay in. The
// two can differ, for example when the snail may come out but has not yet done so. Without an
// animator the snail counts as out.
bool Mover_object::ShowsHidding() const {
  const Mover_animator* animator = AnimationUse.get();
  return animator && animator->HiddingSnailAnimaCheck();
}

Vec2 Mover_object::HalfSize() const {
  const Collider2D* body = rbMask.get();
  // With a zero size the side rays start at the snail's centre, and the height band used for
  // placing shrinks to a single value.
  if (!body) return {};
  Vec3 extents = body->bounds().extents;
  return {extents.x, extents.y};
}

// The bounds are distances from the ray starts, not positions. The rays begin 1.1 half widths out,
// beyond the snail's own body: for a half width of 0.4 that is 0.44 from the centre. With a fast
// ball a bound of 6 becomes 3, and the no-wall value 1000 becomes 500.
void Mover_object::Recallculate_side_bounds() {
  Vec2 here = transform().position();
  float w = kBoundsMargin * HalfSize().x;
  LeftMovebound = NearestWall(here - Vec2(w, 0.f), Vec2::left());
  RightMoveBound = NearestWall(here + Vec2(w, 0.f), Vec2::right());
  if (Rigidbody2D* ball = BallRigidBody.get(); ball && std::fabs(ball->velocity().x) > kFastBall) {
    LeftMovebound *= 0.5f;
    RightMoveBound *= 0.5f;
  }
}

// --- crawling ---

bool Mover_object::BallIsNear() const {
  GameObject* ball = BallObject.get();
  if (!ball) return false;
  Rigidbody2D* body = BallRigidBody.get();
  float speed = body ? body->velocity().magnitude() : 0.f;
  float dy = std::fabs(ball->transform().position().y - transform().position().y);
  // Compares heights alone; the sideways distance plays no part. With a half height of 0.4 and a
  // ball speed of 10, the band reaches 10 * 0.1 + 2 * 0.4 = 1.8 units up and down, so a faster
  // ball is noticed earlier.
  return dy < speed * kNearLookAhead + 2.f * HalfSize().y;
}

// Makes one decision and then rests. The branches are tested in order: a carried snail does
// nothing, a hidden one may come out, a hidden or pausing one waits, one at its starting point may
// crawl out, and one that has stopped further out crawls back. Coming out and crawling therefore
// take separate decisions.
Routine Mover_object::CheckSmailMoving() {
  decisionRunning = true;
  bool launched = GameManager::GameBallPushStarted;
  bool crawlingAtLaunch = false;
  // Reacts to the launch state changing in either direction. A snail at rest then has its coming
  // out put off by DelayPerBallPush; one that is crawling keeps crawling.
  if (launched != PrevPushState) {
    PrevPushState = launched;
    if (Started_move)
      crawlingAtLaunch = true;
    else
      StartRoutine(DelayPerBallPush());
  }
  bool near = !crawlingAtLaunch && !Started_move && BallIsNear();
  bool hidden = ShowsHidding();
  // The empty branches still reach the rest at the end, where decisionRunning is cleared for the
  // next decision.
  if (mouseDraggingSnail) {
  } else if (hidden && (launched || near)) {
    // The hide routine and the launch delay both hold SnailHidden, so the snail stays in until
    // they let go.
    if (!SnailHidden)
      if (Mover_animator* animator = AnimationUse.get()) animator->SnailAppearAnima();
  } else if (hidden || delay_betwenDirChange) {
  } else if ((near || launched) && currentMovePosition < kOutAgain && BallObject) {
    // A launched ball can lead here while a crawl is running; a crawl that already has a target is
    // not started over.
    if (!(Started_move && selectedMovePosition != 0.f)) {
      Recallculate_side_bounds();
      GameObject* ball = BallObject.get();
      // A near ball draws the snail to its own side. Otherwise the snail takes the side with more
      // room: with 2 free on the left and 5 on the right it goes right with a target of 5. Equal
      // room also means right.
      bool left = (near && ball && ball->transform().position().x < transform().position().x) ||
                  (!near && LeftMovebound > RightMoveBound);
      DirMove = left ? Vec3(-1.f, 0.f, 0.f) : Vec3(1.f, 0.f, 0.f);
      selectedMovePosition = left ? LeftMovebound : RightMoveBound;
      bool skip = false;
      // Return crawls store their starting point too, so a round trip longer than 0.4 resets the
      // count. It grows when the snail hardly gets away: the counts 1, 2 and 3 still crawl, the
      // fourth skips this crawl and starts counting from 0.
      if (Vec2::Distance(transform().position(), PrevChangeTransformPos) < kSamePlace) {
        if (++CurrentTransformPosCounter > kSamePlaceCrawls) {
          CurrentTransformPosCounter = 0;
          skip = true;
        }
      } else {
        CurrentTransformPosCounter = 0;
      }
      if (!skip) co_await Seconds(kCrawlDelay);
      // Picked up meanwhile, it stays in its shell in the player's hand.
      if (!skip && !mouseDraggingSnail) {
        backwards_move = false;
        StartRoutine(MoveRoutine());
        // For the next 1 to 5 seconds the branch for a pausing snail takes over, so no new crawl
        // is chosen in that time.
        DelayPerDirChange();
        StartRoutine(ProcessAnimation());
        PrevChangeTransformPos = transform().position();
      }
    }
  } else if ((currentMovePosition > kOutAgain || currentMovePosition >= selectedMovePosition) && !Started_move) {
    // Reached once the snail has stopped more than 0.1 out or has covered its target distance.
    // Because nullSnailMove makes the two distances equal, a snail stopped by a hit closer in can
    // also return, provided the outward branch does not apply.
    co_await Seconds(kCrawlDelay);
    if (!mouseDraggingSnail) {
      // Tested again because a crawl may have begun during the wait.
      if (!Started_move) {
        backwards_move = true;
        StartRoutine(MoveRoutine());
      }
      StartRoutine(ProcessAnimation());
      DelayPerDirChange();
      PrevChangeTransformPos = transform().position();
    }
  }
  co_await Seconds(kDecisionRest);
  decisionRunning = false;
}

void Mover_object::DelayPerDirChange() { StartRoutine(DirChangePause()); }

Routine Mover_object::DirChangePause() {
  delay_betwenDirChange = true;
  co_await Seconds(Random::Range(kPauseMin, kPauseMax));
  delay_betwenDirChange = false;
}

void Mover_object::nullSnailMove() {
  // Ends an outward crawl where it is: 1.2 into a target of 5, the target becomes 1.2, and the
  // snail counts as arrived. A return crawl keeps its target.
  if (!backwards_move) selectedMovePosition = currentMovePosition;
}

// --- hiding ---

void Mover_object::OnCollisionEnter2D(Collision2D& collision) {
  HelperObject::OnCollisionEnter2D(collision);
  if (collision.collider() && collision.collider()->CompareTag("PlayerBall")) HitByBall(true);
}

// A hit on a snail that is already hiding lengthens that hide by 2 seconds, without a sound and
// without a second routine. Update caps the sum.
void Mover_object::HitByBall(bool withSound) {
  if (hiddingRunning) {
    additionalHiddingTimer += kExtraHidding;
    return;
  }
  if (withSound) PlayMoverSound("zhwick");
  hidding_ = StartRoutine(SnailHiddingEnum());
}

Routine Mover_object::SnailHiddingEnum() {
  // The two flags have different readers: SnailHidden keeps the decision from bringing the snail
  // out, and hiddingRunning makes further hits extend this hide.
  SnailHidden = true;
  hiddingRunning = true;
  nullSnailMove();
  if (Mover_animator* animator = AnimationUse.get()) animator->SnailHiddingAnima();
  Started_move = false;
  // The extra time drains during this fixed part as well, so hits lengthen the hide just by what
  // is left of it afterwards.
  co_await Seconds(kHiddingSeconds);
  while (additionalHiddingTimer > 0.f) co_await NextFrame();
  SnailHidden = false;
  co_await NextFrame();
  hiddingRunning = false;
  additionalHiddingTimer += kHiddingSeconds;
}

Routine Mover_object::DelayPerBallPush() {
  // A hide after a hit already holds SnailHidden and clears it itself.
  if (hiddingRunning) co_return;
  SnailHidden = true;
  co_await Seconds(Random::Range(kLaunchHideMin, kLaunchHideMax));
  // If a hit started a hide during the wait, the flag now belongs to that hide and must stay set.
  if (!hiddingRunning) SnailHidden = false;
}

// --- carrying and placing ---

void Mover_object::OnDestroy() {
  // The level may end while the snail is carried: the next level's snails must still be free to carry.
  if (mouseDraggingSnail) otherSnailMoving = false;
}

void Mover_object::OnMouseDown() {
  // The snail's own collider and the touch target both lead here, so one press can arrive twice.
  // The flag stays set until the routine has waited a frame, and a repeat in that time is dropped.
  // Releases are handled the same way.
  if (!mousseDownPlacing) StartRoutine(PressRoutine());
}

void Mover_object::OnMouseUp() {
  if (!mouseUpPlacing) StartRoutine(ReleaseRoutine());
}

Routine Mover_object::PressRoutine() {
  mousseDownPlacing = true;
  co_await NextFrame();
  if (!otherSnailMoving && GameActive()) PickUp();
  mousseDownPlacing = false;
}

void Mover_object::PickUp() {
  // As triggers the boxes pass through obstacles while carried, and overlaps arrive as the trigger
  // events that decide whether the spot is allowed.
  SetBoxCollidersTrigger(true);
  if (MoverPlaceHelper* test = instatiatedPlaceHelper.get()) test->ChangePlaceState(true);
  // Only the field's own entry event allows a place: without a field the snail goes back.
  enablePlacingByField = false;
  // The spot counts as unblocked until something enters the snail's triggers.
  enableDraggingPlace = true;
  SetPlacefieldEnabled(true);
  // Has to be set before the carry routine starts, because its loop runs while this flag is set.
  mouseDraggingSnail = true;
  StartRoutine(moveSnailHorisontal());
}

Routine Mover_object::moveSnailHorisontal() {
  otherSnailMoving = true;
  // A stopped routine can no longer clear its own flags, so they are cleared here before a fresh
  // hide starts from the beginning.
  SnailHidden = false;
  hiddingRunning = false;
  StopRoutine(hidding_);
  hidding_ = StartRoutine(SnailHiddingEnum());
  co_await Seconds(kCarryStart);
  if (Mover_animator* animator = AnimationUse.get()) animator->SnailHiddingAnima();
  if (backwards_move) {
    backwards_move = false;
    co_await NextFrame();
    selectedMovePosition = 0.f;
    currentMovePosition = 0.f;
  } else {
    selectedMovePosition = currentMovePosition;
  }
  // Stored before the first FollowTouch, so this is the place the snail goes back to when placing
  // times out.
  initalMovingPos = transform().position();
  // PutDown ends this loop, not the release itself: while a refused placing is waiting, the snail
  // goes on following the touch point.
  while (mouseDraggingSnail) {
    if (MoverPlaceHelper* test = instatiatedPlaceHelper.get()) test->gameObject().SetActive(true);
    FollowTouch();
    co_await NextFrame();
  }
  if (MoverPlaceHelper* test = instatiatedPlaceHelper.get()) test->gameObject().SetActive(false);
  otherSnailMoving = false;
  // The new spot becomes the starting point of later crawls, so the distances begin at zero again.
  selectedMovePosition = 0.f;
  currentMovePosition = 0.f;
}

void Mover_object::FollowTouch() {
  Vec2 touch = TouchWorldPoint();
  Vec3 here = transform().position();
  // In this mode the touch changes the height alone and x and z are kept. Otherwise the snail
  // follows in both directions and its z becomes 0.
  if (MoveHorisontal) {
    PrevTransformVec = Vec3(PrevTransformVec.x, touch.y, PrevTransformVec.z);
    transform().SetPosition(Vec3(here.x, touch.y, here.z));
  } else {
    PrevTransformVec = Vec3(touch.x, touch.y, 0.f);
    transform().SetPosition(PrevTransformVec);
  }
}

Routine Mover_object::ReleaseRoutine() {
  mouseUpPlacing = true;
  co_await NextFrame();
  // A release without a carry, such as after a press that was turned down, changes nothing.
  if (mouseDraggingSnail) {
    StartRoutine(MagnetAreaCollPrepare());
    // A release while a placing waits for a free height starts the wait over.
    StopRoutine(placing_);
    placing_ = StartRoutine(PlaceDragging());
  }
  mouseUpPlacing = false;
}

// An auto magnet over the spot would count as blocking in OnTriggerEnter2D, so the magnets are
// lifted 1000 units for 0.1 s while placing begins. They come back by the opposite shift and not
// to a stored position, so movement of their own in between is kept. A magnet that is gone by then
// is passed over.
Routine Mover_object::MagnetAreaCollPrepare() {
  std::vector<Ref<GameObject>> magnets;
  for (GameObject* magnet : GameObject::FindGameObjectsWithTag("AutoMagnet")) {
    magnet->transform().Translate(Vec3(0.f, kMagnetAway, 0.f));
    magnets.emplace_back(magnet);
  }
  co_await Seconds(kMagnetShift);
  for (auto& magnet : magnets)
    if (GameObject* m = magnet.get()) m->transform().Translate(Vec3(0.f, -kMagnetAway, 0.f));
}

bool Mover_object::PlaceRefused() const {
  const MoverPlaceHelper* test = instatiatedPlaceHelper.get();
  // Three separate checks have to agree: the snail's own triggers, the placing field and the test
  // helper. A missing helper does not refuse.
  return !enableDraggingPlace || !enablePlacingByField || (test && !test->IsEnablePlacing());
}

Routine Mover_object::PlaceDragging() {
  Touchable* touch = Touchable::instance();
  float timer = 0.f;
  // Time is counted just while the spot is refused, so a free spot goes on at once with the timer
  // at 0. With a time-out of 2 s and 0.02 s a frame, the wait lasts about 100 frames. The time-out
  // has to be above zero, since at 0 the test after the loop would hold for a free spot too.
  while (PlaceRefused() && timer < RevertToStartPosTimeOut && !(touch && touch->ISAnyOtherAction())) {
    timer += Time::deltaTime;
    if (touch) touch->DisableFreeActions(true);
    Started_move = false;
    co_await NextFrame();
  }
  float h = 2.f * HalfSize().y;
  if (timer >= RevertToStartPosTimeOut) {
    PrevTransformVec = initalMovingPos;
    // PutDown follows without a wait in between, so the carry loop cannot move the snail back to
    // the touch point first.
    transform().SetPosition(initalMovingPos);
  } else {
    while (!HeightIsFree(h)) co_await NextFrame();
  }
  PutDown();
}

// Sideways distance is ignored, because a snail crawls along its whole height. With h 0.8 and the
// snail at y 2, another object centred from 1.2 to 2.8, ends included, keeps the height taken.
// PlaceDragging asks again each frame until the answer is true.
bool Mover_object::HeightIsFree(float h) const {
  float y = transform().position().y;
  auto within = [&](const Component* c) {
    float other = c->transform().position().y;
    return other >= y - h && other <= y + h;
  };
  // The snail finds itself in this search and has to be left out, or no height would ever be free.
  for (Mover_object* snail : Object::FindObjectsOfType<Mover_object>())
    if (snail != this && within(snail)) return false;
  for (FireEmiter* fire : Object::FindObjectsOfType<FireEmiter>())
    if (within(fire)) return false;
  for (BoxHand* hand : Object::FindObjectsOfType<BoxHand>())
    if (within(hand)) return false;
  if (disablePlaceInColumns)
    for (ApearedGate* gate : Object::FindObjectsOfType<ApearedGate>())
      if (within(gate)) return false;
  return true;
}

// Undoes PickUp. Once the drag flag is cleared, the carry routine leaves its loop, switches the
// test's object off and frees otherSnailMoving for the next snail.
void Mover_object::PutDown() {
  SetBoxCollidersTrigger(false);
  mouseDraggingSnail = false;
  if (MoverPlaceHelper* test = instatiatedPlaceHelper.get()) test->ChangePlaceState(false);
  SetPlacefieldEnabled(false);
}

void Mover_object::SetBoxCollidersTrigger(bool trigger) {
  // Other collider shapes keep their setting. The two helpers are not children of the snail, so
  // their boxes are not reached from here.
  for (BoxCollider2D* box : GetComponentsInChildren<BoxCollider2D>()) box->isTrigger = trigger;
}

void Mover_object::SetPlacefieldEnabled(bool enabled) {
  // Without a field nothing is switched, no entry event comes, and enablePlacingByField stays
  // false.
  if (GameObject* field = GameObject::FindWithTag("Placefield"))
    if (auto* box = field->GetComponent<BoxCollider2D>()) box->SetEnabled(enabled);
}

// Both helpers travel with the snail and would otherwise count as obstacles. Comparing the owning
// object covers all colliders on a helper.
bool Mover_object::IsOwnHelper(const Collider2D& other) const {
  const GameObject* owner = &other.gameObject();
  return (instatiatedPlaceHelper && owner == &instatiatedPlaceHelper->gameObject()) ||
         (instatiatedSelectHelper && owner == &instatiatedSelectHelper->gameObject());
}

void Mover_object::OnTriggerEnter2D(Collider2D& other) {
  // Overlaps at rest are ignored; PickUp gives both flags their starting values for each carry.
  if (!mouseDraggingSnail || IsOwnHelper(other)) return;
  // Entering the field grants the place, tooltips and the helpers' layer are neutral, and anything
  // else refuses it.
  if (other.CompareTag("Placefield"))
    enablePlacingByField = true;
  else if (!other.CompareTag("Tooltips") && other.gameObject().layer != kMoverPlaceHelpersLayer)
    enableDraggingPlace = false;
}

void Mover_object::OnTriggerExit2D(Collider2D& other) {
  if (!mouseDraggingSnail || IsOwnHelper(other)) return;
  // Mirrors the entry: leaving the field takes the permission away, and leaving an obstacle lifts
  // the refusal.
  if (other.CompareTag("Placefield"))
    enablePlacingByField = false;
  else if (!other.CompareTag("Tooltips") && other.gameObject().layer != kMoverPlaceHelpersLayer)
    enableDraggingPlace = true;
}

void Mover_object::Reflect(Reflector& r) {
  HelperObject::Reflect(r);
  r.Field("rbMask", rbMask);
  r.Field("MoveHorisontal", MoveHorisontal);
  r.Field("moverPlacePrefab", moverPlacePrefab);
  r.Field("DisablePlacingIcon", DisablePlacingIcon);
  r.Field("RevertToStartPosTimeOut", RevertToStartPosTimeOut);
  r.Field("disablePlaceInColumns", disablePlaceInColumns);
  r.State("UpdateClosestBallRate", UpdateClosestBallRate);
  r.State("prevUpdateTimer", prevUpdateTimer);
  r.State("BallObject", BallObject);
  r.State("BallRigidBody", BallRigidBody);
  r.State("LeftMovebound", LeftMovebound);
  r.State("RightMoveBound", RightMoveBound);
  r.State("PrevTransformMove", PrevTransformMove);
  r.State("PrevPushState", PrevPushState);
  r.State("PrevChangeTransformPos", PrevChangeTransformPos);
  r.State("CurrentTransformPosCounter", CurrentTransformPosCounter);
  r.State("delay_betwenDirChange", delay_betwenDirChange);
  r.State("decisionRunning", decisionRunning);
  r.State("SnailHidden", SnailHidden);
  r.State("hiddingRunning", hiddingRunning);
  r.State("additionalHiddingTimer", additionalHiddingTimer);
  r.State("mouseDraggingSnail", mouseDraggingSnail);
  r.State("mousseDownPlacing", mousseDownPlacing);
  r.State("mouseUpPlacing", mouseUpPlacing);
  r.State("enableDraggingPlace", enableDraggingPlace);
  r.State("enablePlacingByField", enablePlacingByField);
  r.State("initalMovingPos", initalMovingPos);
  r.State("instatiatedPlaceHelper", instatiatedPlaceHelper);
  r.State("instatiatedSelectHelper", instatiatedSelectHelper);
  r.State("PlacingIconInstanced", PlacingIconInstanced);
  r.State("Sr", Sr);
  r.State("inital_sortingLayerID", inital_sortingLayerID);
}

void Mover_object::Describe(ClassBuilder& t) {
  DescribeHelper(t);
  // The carry flag is registered as a static because it belongs to the snails together, which is
  // why Reflect does not list it.
  t.Method("nullSnailMove", &Mover_object::nullSnailMove)
      .Method("DelayPerDirChange", &Mover_object::DelayPerDirChange)
      .Method("Recallculate_side_bounds", &Mover_object::Recallculate_side_bounds)
      .Method("HitByBall", &Mover_object::HitByBall)
      .Static("otherSnailMoving", &Mover_object::otherSnailMoving)
      .Summary("A snail that crawls towards the ball's side, hides when hit and can be carried elsewhere.");
}
