/*
 * Raises and sinks gate columns under a vertical drag, with 0 as the raised end of the state and 1
 * as the sunk end. A press starts DoHandleTouch, which turns pointer movement into one value and
 * passes it to StateOperate of every column found in the scene; StateOperate picks the picture,
 * the drawing layer and whether the collider is solid. Columns marked calculateSorting also order
 * their siblings for drawing at start and accept ChangeGateState for the group. Separately, a
 * collision can redirect the body that hits the column.
 */
#include "game/hazards/ApearedGate.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Reflector.h"
#include "engine/core/RunStatics.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio/AudioCollection.h"
#include "game/ball/CollisionColumnsTarget.h"
#include "game/ball/Touchable.h"
#include "game/hazards/SwitchedSprite.h"
#include "game/level/LevelObjects.h"
#include "game/mechanisms/AutoMagnetObj.h"

HOLESHOT_COMPONENT(ApearedGate);
HOLESHOT_RUN_STATICS(ApearedGate);

namespace {
constexpr const char* kGateSound = "columnsUp";
constexpr const char* kGateRaisedLayer = "Trees and grass";
constexpr const char* kGateHiddenLayer = "Background";
// The sorting key's random part keeps columns of the same height in a stable but mixed order.
constexpr float kGateSortJitterMin = 0.001f;
constexpr float kGateSortJitterMax = 0.01f;

void PlayGateSound(bool play) {
  AudioCollection* sounds = LevelObjects::Sounds();
  if (!sounds) return;
  if (play)
    sounds->play(kGateSound, true);
  else
    sounds->stop(kGateSound);
}
}  // namespace

void ApearedGate::Start() {
  if (auto* circle = GetComponent<CircleCollider2D>())
    Colide2D = circle;
  else if (auto* box = GetComponent<BoxCollider2D>())
    Colide2D = box;
  // The capsule is the press area and is scaled from its current size, so a second call would
  // enlarge it again.
  GrowPressCollider();
  if (calculateSorting)
    if (GameObject* slider = UiSliderGate.get()) slider->SetActive(true);
  // Sorting has to happen before LowerAfterStart ends its wait, because that routine stores the
  // resulting order as the one to return to.
  if (calculateSorting && transfEnd) SortSiblings();
  if (auto* circle = GetComponent<CircleCollider2D>()) initalSphereRadius = circle->radius;
  StartRoutine(LowerAfterStart());
}

void ApearedGate::GrowPressCollider() {
  if (auto* capsule = GetComponent<CapsuleCollider2D>()) capsule->size = capsule->size * TouchMultiplyCoeff;
}

// Returns the gate columns in the order of the parent's child list, not by height, and stops
// before transfEnd. When transfEnd is null the whole list is searched.
std::vector<ApearedGate*> ApearedGate::SortedSiblings() const {
  std::vector<ApearedGate*> columns;
  Transform* parent = transform().parent();
  if (!parent) return columns;
  for (int i = 0; i < parent->childCount(); ++i) {
    GameObject& sibling = parent->GetChild(i)->gameObject();
    if (&sibling == transfEnd.get()) break;
    if (auto* column = sibling.GetComponent<ApearedGate>()) columns.push_back(column);
  }
  return columns;
}

void ApearedGate::SortSiblings() {
  Transform* parent = transform().parent();
  if (!parent) return;
  struct Keyed {
    float key;
    GameObject* object;
  };
  std::vector<Keyed> keyed;
  for (int i = 0; i < parent->childCount(); ++i) {
    GameObject& sibling = parent->GetChild(i)->gameObject();
    if (&sibling == transfEnd.get()) break;
    // The key falls as the height grows, so higher objects get lower orders and are drawn behind:
    // heights 2 and -1 give keys near -2 and 1, hence orders 1 and 2. The random part differs by
    // at most 0.009, so it can only swap objects that are nearly level.
    keyed.push_back(
        {Random::Range(kGateSortJitterMin, kGateSortJitterMax) - sibling.transform().position().y, &sibling});
  }
  std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
  int order = 1;
  for (const Keyed& k : keyed) {
    // All sprites on one object share its order, so they stay together between the neighbouring
    // columns.
    for (SpriteRenderer* sprite : k.object->GetComponents<SpriteRenderer>()) sprite->sortingOrder = order;
    ++order;
  }
}

SpriteRenderer* ApearedGate::Picture() const {
  if (SwitchedSprite* pictures = SWreference.get())
    if (SpriteRenderer* sprite = pictures->sr.get()) return sprite;
  return GetComponent<SpriteRenderer>();
}

Routine ApearedGate::LowerAfterStart() {
  co_await Seconds(kLowerAfterStart);
  // The order must be read before the column first sinks, since HideColumns overwrites it with 1
  // and the raised order would be lost.
  if (SpriteRenderer* sprite = Picture()) baseSortingOrder = sprite->sortingOrder;
  StateOperate(1.f);
}

// Works only on a column marked calculateSorting and reaches just its siblings before transfEnd,
// whereas a drag moves every column in the scene.
void ApearedGate::ChangeGateState(float state) {
  if (!calculateSorting) return;
  for (ApearedGate* column : SortedSiblings()) column->StateOperate(state);
}

void ApearedGate::StateOperate(float state) {
  currentStateVal = state;
  if (SwitchedSprite* pictures = SWreference.get()) pictures->SwitchToPosition(state);
  if (state > kHiddenFrom) {
    HideColumns();
    return;
  }
  if (SpriteRenderer* sprite = Picture()) {
    // Undoes what HideColumns changed, and clearing hiddingOnce below lets the next sinking change
    // the layer again.
    sprite->sortingOrder = baseSortingOrder;
    sprite->sortingLayerName = kGateRaisedLayer;
  }
  if (Collider2D* solid = Colide2D.get()) solid->SetEnabled(true);
  hiddingOnce = false;
}

void ApearedGate::HideColumns() {
  if (SwitchedSprite* pictures = SWreference.get()) pictures->callSwitch(pictures->GetSpriteCount() - 1);
  if (Collider2D* solid = Colide2D.get()) solid->SetEnabled(false);
  // The last picture and the disabled collider are applied on each call, but the layer and order
  // change only once per sinking.
  if (hiddingOnce) return;
  if (SpriteRenderer* sprite = Picture()) {
    sprite->sortingLayerName = kGateHiddenLayer;
    sprite->sortingOrder = 1;
  }
  hiddingOnce = true;
}

void ApearedGate::OnMouseDown() { BeginDrag(); }

void ApearedGate::OnMouseUp() { EndDrag(); }

void ApearedGate::BeginDrag() {
  // The flag has to be set before the routine starts, because its loop runs only while the flag is
  // true.
  HandleStateChange = true;
  StartRoutine(DoHandleTouch());
}

Routine ApearedGate::DoHandleTouch() {
  // Tells OnDisable that this column has a drag running which it may have to clean up.
  ++drags_;
  // The drag starts from this column's state and hands it to all the others, so columns that stood
  // elsewhere jump to it in the first pass.
  float value = currentStateVal;
  float previous = 0.f;
  std::vector<ApearedGate*> columns = Object::FindObjectsOfType<ApearedGate>();
  // The list is taken once per drag and held as references, so a column removed meanwhile is
  // skipped instead of being called.
  std::vector<Ref<ApearedGate>> all(columns.begin(), columns.end());
  float soundClock = Time::time;
  PlayGateSound(true);
  bool soundPlaying = true;
  while (HandleStateChange) {
    Touchable* touch = Touchable::instance();
    if (touch) {
      // Repeated each frame because the lock runs out after 2 s by itself, while a drag can last
      // longer.
      touch->DisableFreeActions(true);
      touch->OtherActionEvent();
      // Dragging up lowers the value and raises the gate: with the default coefficient of 0.01, 50
      // pixels upwards take it from 1 to 0.5.
      value = Mathf::Clamp(value - touch->PriorityPointerDelta.y * touch->sceneResolutionDeltaCoeff, 0.f, 1.f);
    }
    // Since previous starts at 0, the first difference is the whole starting value and counts as
    // movement unless that value is 0.
    touchStateDiff = value - previous;
    previous = value;
    for (const Ref<ApearedGate>& column : all)
      if (ApearedGate* c = column.get()) c->StateOperate(value);
    IsGateTouchedStatic = true;
    // A paused game gets no release of the drag: it ends here instead.
    if (Time::deltaTime == 0.f) HandleStateChange = false;
    bool moved = !Mathf::Approximately(touchStateDiff, 0.f);
    // Stillness is looked at only at intervals, so a short pause of the finger seldom cuts the
    // sound, while new movement restarts it at once.
    if (Time::time - soundClock > kSoundCheckSeconds) {
      if (soundPlaying && !moved) {
        PlayGateSound(false);
        soundPlaying = false;
      }
      soundClock = Time::time;
    }
    if (moved && !soundPlaying) {
      PlayGateSound(true);
      soundPlaying = true;
    }
    co_await NextFrame();
  }
  PlayGateSound(false);
  IsGateTouchedStatic = false;
  --drags_;
}

void ApearedGate::OnDisable() {
  // A column that goes in the middle of a drag (the level is left, the object removed) must not
  // leave the level's other touch actions held off for good, nor its rumble playing.
  if (drags_ == 0) return;
  drags_ = 0;
  HandleStateChange = false;
  IsGateTouchedStatic = false;
  PlayGateSound(false);
}

void ApearedGate::OnCollisionEnter2D(Collision2D& collision) {
  Rigidbody2D* body = collision.rigidbody();
  if (!body) return;
  if (UseCollisionTarget && collision.contactCount() > 0) {
    Vec2 n = collision.GetContact(0).normal;
    // The product is -1 for a body moving straight against the contact normal and 0 for one
    // sliding along the surface, so only hits below the limit are redirected.
    if (Vec2::Dot(n, Mathf::Unit(body->velocity())) < kHeadOn) {
      body->SetVelocity(CollisionColumnsTarget::GetCollisionDir(collision));
      AutoMagnetObj::DisableAppearByTimer();
    }
  }
  // Comes last, so it bends the velocity as already redirected above.
  BendTowardsTarget(*body);
}

void ApearedGate::BendTowardsTarget(Rigidbody2D& body) const {
  GameObject* target = TargetDirToCollide.get();
  if (!target) return;
  Vec3 from = transform().position();
  Vec3 to = target->transform().position();
  Vec2 u = Mathf::Unit(Vec2{to.x - from.x, to.y - from.y});
  Vec2 v = body.velocity();
  // Averages the present velocity with one of equal speed towards the target: (4, 0) with the
  // target straight above becomes (2, 2). The wider the turn, the more speed is lost.
  body.SetVelocity((v + u * v.magnitude()) * 0.5f);
}

void ApearedGate::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("SWreference", SWreference);
  r.Field("TouchMultiplyCoeff", TouchMultiplyCoeff);
  r.Field("calculateSorting", calculateSorting);
  r.Field("transfEnd", transfEnd);
  r.Field("UiSliderGate", UiSliderGate);
  r.Field("TargetDirToCollide", TargetDirToCollide);
  r.Field("UseCollisionTarget", UseCollisionTarget);
  r.Field("initalSphereRadius", initalSphereRadius);
  r.State("Colide2D", Colide2D);
  r.State("currentStateVal", currentStateVal);
  r.State("touchStateDiff", touchStateDiff);
  r.State("baseSortingOrder", baseSortingOrder);
  r.State("hiddingOnce", hiddingOnce);
  r.State("HandleStateChange", HandleStateChange);
}

void ApearedGate::Describe(ClassBuilder& t) {
  t.Static("IsGateTouchedStatic", &ApearedGate::IsGateTouchedStatic)
      .Method("ChangeGateState", &ApearedGate::ChangeGateState)
      .Method("StateOperate", &ApearedGate::StateOperate)
      .Method("HideColumns", &ApearedGate::HideColumns)
      .Method("InitalSphereRadius", &ApearedGate::InitalSphereRadius)
      .Summary("A gate column: dragged up or down, every column of the level rises or sinks with it.");
}
