/*
 * Keeps a component, its transform and a Box2D body in step. EnsureBody makes the body on demand
 * from the fields and the pose. SyncToWorld carries over fields and transform moves that differ
 * from what was last applied or written, PrepareStep turns pending moves into velocities, and
 * AfterStep records the stepped pose for WriteTransform to put on the transform. Mass changes are
 * only marked and queued, then worked out from the shapes by ApplyMassNow. While there is no body,
 * velocities wait in the component.
 */
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/WorldLimits.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsModule.h"

HOLESHOT_COMPONENT(Rigidbody2D);
HOLESHOT_ENUM(RigidbodyType2D, {{"Dynamic", 0}, {"Kinematic", 1}, {"Static", 2}});
HOLESHOT_ENUM(RigidbodyInterpolation2D, {{"None", 0}, {"Interpolate", 1}});
HOLESHOT_ENUM(ForceMode2D, {{"Force", 0}, {"Impulse", 1}});

namespace {
b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
Vec2 FromB2(b2Vec2 v) { return {v.x, v.y}; }

b2BodyType ToB2(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Kinematic:
      return b2_kinematicBody;
    case RigidbodyType2D::Static:
      return b2_staticBody;
    // Dynamic and any value not listed above end up here.
    default:
      return b2_dynamicBody;
  }
}

// Box2D asserts on a damping that is negative or not a number; such a field acts as none.
float Damping(float d) { return d >= 0.f && std::isfinite(d) ? d : 0.f; }
float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }
bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Every physical quantity of a body (kilograms, units, units per second) is bounded like places.
constexpr FieldRange kAmount{0, WorldLimits::kMaxCoordinate};
constexpr FieldRange kSigned{-WorldLimits::kMaxCoordinate, WorldLimits::kMaxCoordinate};
}  // namespace

void Rigidbody2D::Reflect(Reflector& r) {
  Component::Reflect(r);
  r.Field("bodyType", bodyType);
  r.Field("simulated", simulated);
  r.Field("mass", mass, kAmount);
  r.Field("gravityScale", gravityScale, kSigned);
  r.Field("drag", drag, kAmount);
  r.Field("angularDrag", angularDrag, kAmount);
  r.Field("freezeRotation", freezeRotation);
  r.Field("interpolation", interpolation);
  r.Field("useFullKinematicContacts", useFullKinematicContacts);
  // From here on access goes through getters and setters, so a position or velocity written by
  // name reaches the body at once, while the fields above are noticed at the next SyncToWorld.
  r.Property<bool>(
      "isKinematic", [this] { return isKinematic(); }, [this](bool k) { SetIsKinematic(k); });
  r.Property<Vec2>(
      "position", [this] { return position(); }, [this](Vec2 p) { SetPosition(p); });
  r.Property<float>(
      "rotation", [this] { return rotation(); }, [this](float d) { SetRotation(d); });
  r.Property<Vec2>(
      "velocity", [this] { return velocity(); }, [this](Vec2 v) { SetVelocity(v); });
  r.Property<float>(
      "angularVelocity", [this] { return angularVelocity(); }, [this](float w) { SetAngularVelocity(w); });
}

void Rigidbody2D::Describe(ClassBuilder& t) {
  t.Method("MovePosition", &Rigidbody2D::MovePosition);
  t.Method("MoveRotation", &Rigidbody2D::MoveRotation);
  t.Method("AddTorque", &Rigidbody2D::AddTorque);
  t.Method("AddForce", &Rigidbody2D::AddForce);
  t.Method("WakeUp", &Rigidbody2D::WakeUp);
}

// False gives Dynamic whatever the type was, so a Static body becomes dynamic too. The Box2D body
// follows at the next SyncToWorld.
void Rigidbody2D::SetIsKinematic(bool kinematic) {
  bodyType = kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic;
}

void Rigidbody2D::OnEnable() {
  if (auto* m = PhysicsModule::Current()) {
    m->Add(this);
    EnsureBody();
    // EnsureBody reports the change only when it makes a body; this call also covers the case
    // where it returns null.
    m->HierarchyChanged();
  }
}

// The body goes first because destroying it ends its contacts; those are delivered last, after the
// module has been told to remove this component.
void Rigidbody2D::OnDisable() {
  DestroyBody();
  if (auto* m = PhysicsModule::Current()) {
    m->Remove(this);
    m->HierarchyChanged();
    m->DeliverEndedContacts();
  }
}

// Covers destruction without an earlier OnDisable; after one, DestroyBody finds no body and
// returns.
Rigidbody2D::~Rigidbody2D() {
  DestroyBody();
  if (auto* m = PhysicsModule::Current()) m->Remove(this);
}

// The dirty flag is set even without a module to queue with, so the need is not lost. massQueued_
// keeps the body from being queued twice, so several shape or type changes cost one computation.
void Rigidbody2D::MarkMassDirty() {
  massDirty_ = true;
  if (massQueued_) return;
  if (auto* m = PhysicsModule::Current()) {
    m->QueueMass(this);
    massQueued_ = true;
  }
}

b2Body* Rigidbody2D::EnsureBody() {
  if (body_) return body_;
  PhysicsModule* m = PhysicsModule::Current();
  // Box2D cannot create bodies while its world is locked, as in a contact callback during a step.
  // Callers must cope with null; a later call tries again.
  if (!m || !awoken() || destroyed() || !enabled() || !gameObject().activeInHierarchy() || m->world().IsLocked())
    return nullptr;
  Transform& t = transform();
  b2BodyDef def;
  def.type = ToB2(bodyType);
  Vec3 p = t.position();
  // The transform is corrected too, not just the definition, so that body and transform start from
  // the same pose.
  if (!WorldLimits::Contains(Vec2(p)) || !std::isfinite(t.rotation())) {
    Log::Error(gameObject().name() + ": placed beyond ±1000000 units; its body starts at the edge of the world");
    Vec2 q = WorldLimits::Clamp(Vec2(p));
    t.SetPosition({q.x, q.y, std::isfinite(p.z) ? p.z : 0.f});
    t.SetRotation(Finite(t.rotation(), 0.f));
    p = t.position();
  }
  def.position = {p.x, p.y};
  def.angle = t.rotation() * Mathf::Deg2Rad;
  def.linearVelocity = ToB2(velocity_);
  def.angularVelocity = angularVelocity_ * Mathf::Deg2Rad;
  def.linearDamping = Damping(drag);
  def.angularDamping = Damping(angularDrag);
  def.gravityScale = Finite(gravityScale, 1.f);
  def.fixedRotation = freezeRotation;
  def.enabled = simulated;
  // The body holds a raw pointer back to this component and must not outlive it, which is why the
  // destructor calls DestroyBody.
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
  body_ = m->world().CreateBody(&def);
  // Copies only the designer fields, so that the next comparison finds just what was written after
  // this point.
  applied_ = static_cast<const Rigidbody2DFields&>(*this);
  // The mass goes on when the queued mass is applied; until then it reads as not given.
  applied_.mass = -1.f;
  MarkMassDirty();
  // All the stored poses start equal, so interpolation does not slide in from the origin and the
  // first check sees no move.
  writtenPosition_ = previousPosition_ = currentPosition_ = {p.x, p.y};
  writtenRotation_ = t.rotation();
  previousAngle_ = currentAngle_ = def.angle;
  m->HierarchyChanged();
  return body_;
}

void Rigidbody2D::DestroyBody() {
  if (!body_) return;
  PhysicsModule* m = PhysicsModule::Current();
  // Saved so that a body made later, for instance on re-enabling, carries on at the same speed.
  velocity_ = FromB2(body_->GetLinearVelocity());
  angularVelocity_ = body_->GetAngularVelocity() * Mathf::Rad2Deg;
  // Colliders drop their fixtures first, so that the contacts they end still know both sides.
  if (m)
    for (Collider2D* c : GetComponentsInChildren<Collider2D>(true))
      if (c->attachedRigidbody() == this) c->DestroyFixtures();
  b2Body* b = body_;
  // Cleared before the world destroys the body, since Box2D can report ended contacts meanwhile;
  // code run from there then sees no body instead of one being torn down.
  body_ = nullptr;
  if (m) m->world().DestroyBody(b);
}

Vec2 Rigidbody2D::position() const {
  if (body_) return FromB2(body_->GetPosition());
  // Only an awoken component is sure to sit on an object; the docs build detached ones.
  if (!awoken()) return {};
  Vec3 p = transform().position();
  return {p.x, p.y};
}

void Rigidbody2D::SetPosition(Vec2 world) { Teleport(world, rotation()); }

float Rigidbody2D::rotation() const {
  if (body_) return body_->GetAngle() * Mathf::Rad2Deg;
  return awoken() ? transform().rotation() : 0.f;
}

void Rigidbody2D::SetRotation(float degrees) { Teleport(position(), degrees); }

void Rigidbody2D::Teleport(Vec2 p, float degrees) {
  if (!awoken()) return;
  if (!WorldLimits::Contains(p) || !std::isfinite(degrees)) {
    Log::Error(gameObject().name() + ": moved beyond ±1000000 units; it stops at the edge of the world");
    p = WorldLimits::Clamp(p);
    degrees = Finite(degrees, rotation());
  }
  Transform& t = transform();
  t.SetPosition({p.x, p.y, t.position().z});
  t.SetRotation(degrees);
  // Recorded as written, so that the next check does not take this teleport for a move by game
  // code. If no body can be made now, the transform still holds the pose for a later one.
  writtenPosition_ = p;
  writtenRotation_ = degrees;
  if (!EnsureBody()) return;
  body_->SetTransform(ToB2(p), degrees * Mathf::Deg2Rad);
  body_->SetAwake(true);
  PhysicsModule::Current()->WakeAround(body_);
  // Both poses jump together: a teleport from x = 0 to x = 100 is drawn at 100 at once, not at 50
  // for t = 0.5.
  previousPosition_ = currentPosition_ = p;
  previousAngle_ = currentAngle_ = degrees * Mathf::Deg2Rad;
}

Vec2 Rigidbody2D::velocity() const { return body_ ? FromB2(body_->GetLinearVelocity()) : velocity_; }

bool Rigidbody2D::Refuses(const char* what, bool finite) const {
  if (!finite) Log::Error(gameObject().name() + ": Rigidbody2D refuses a " + what + " that is not a number");
  return !finite;
}

void Rigidbody2D::SetVelocity(Vec2 v) {
  if (Refuses("velocity", Finite(v))) return;
  // Stored before EnsureBody, so a body created now or later starts with it.
  velocity_ = v;
  if (b2Body* b = EnsureBody()) b->SetLinearVelocity(ToB2(v));
}

float Rigidbody2D::angularVelocity() const {
  return body_ ? body_->GetAngularVelocity() * Mathf::Rad2Deg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float w) {
  if (Refuses("angular velocity", std::isfinite(w))) return;
  angularVelocity_ = w;
  if (b2Body* b = EnsureBody()) b->SetAngularVelocity(w * Mathf::Deg2Rad);
}

void Rigidbody2D::MovePosition(Vec2 world) {
  if (Refuses("move", Finite(world))) return;
  world = WorldLimits::Clamp(world);
  // Must be tested before the flag is set, or the body would not be queued. A second call only
  // replaces the target, and a MoveRotation that follows shares the same queue entry.
  if (!HasMove())
    if (auto* m = PhysicsModule::Current()) m->QueueMove(this);
  moveTo_ = true;
  moveTarget_ = world;
}

void Rigidbody2D::MoveRotation(float degrees) {
  if (Refuses("turn", std::isfinite(degrees))) return;
  if (!HasMove())
    if (auto* m = PhysicsModule::Current()) m->QueueMove(this);
  rotateTo_ = true;
  rotateTarget_ = degrees;
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
  if (Refuses("force", Finite(force))) return;
  b2Body* b = EnsureBody();
  // Unlike a velocity, a force without a body is dropped, not kept. The true passed below wakes a
  // sleeping body, which Box2D would otherwise leave unaffected.
  if (!b) return;
  if (mode == ForceMode2D::Impulse)
    b->ApplyLinearImpulseToCenter(ToB2(force), true);
  else
    b->ApplyForceToCenter(ToB2(force), true);
}

// Off the centre of mass this also turns the body: a force of (0, 10) applied 2 units to the right
// gives a torque of 20.
void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode) {
  if (Refuses("force", Finite(force) && Finite(worldPoint))) return;
  b2Body* b = EnsureBody();
  if (!b) return;
  if (mode == ForceMode2D::Impulse)
    b->ApplyLinearImpulse(ToB2(force), ToB2(worldPoint), true);
  else
    b->ApplyForce(ToB2(force), ToB2(worldPoint), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (Refuses("torque", std::isfinite(torque))) return;
  b2Body* b = EnsureBody();
  if (!b) return;
  if (mode == ForceMode2D::Impulse)
    b->ApplyAngularImpulse(torque, true);
  else
    b->ApplyTorque(torque, true);
}

Vec2 Rigidbody2D::worldCenterOfMass() const { return body_ ? FromB2(body_->GetWorldCenter()) : position(); }

bool Rigidbody2D::IsAwake() const { return body_ && body_->IsAwake(); }

void Rigidbody2D::WakeUp() {
  if (body_) body_->SetAwake(true);
}

// Needs a body; SyncToWorld calls it once EnsureBody has succeeded.
void Rigidbody2D::ApplyType() {
  // Box2D resets the mass when the type changes; the explicit mass goes back on afterwards.
  body_->SetType(ToB2(bodyType));
  applied_.bodyType = bodyType;
  MarkMassDirty();
}

// A child's pose read back through its parent picks up rounding; within the tolerances that is no
// move.
bool Rigidbody2D::Moved(Vec2 p, float degrees) const {
  // Written as "not within", so that a place that is no number counts as a move (and is caught).
  return !(std::fabs(p.x - writtenPosition_.x) <= kMoveTolerance) ||
         !(std::fabs(p.y - writtenPosition_.y) <= kMoveTolerance) ||
         !(std::fabs(degrees - writtenRotation_) <= kTurnTolerance);
}

bool Rigidbody2D::NeedsSync() const {
  // Also true when there is no body, which gives SyncToWorld another chance to create one that was
  // refused earlier.
  if (FieldsChanged()) return true;
  Vec2 p;
  float degrees = 0.f;
  ReadTransform(p, degrees);
  return Moved(p, degrees);
}

void Rigidbody2D::SyncToWorld() {
  if (!EnsureBody()) return;
  // Bit patterns, as the per-step check compares them: what it saw differ is taken up here.
  auto changed = [](float a, float b) { return Bits(a) != Bits(b); };
  if (applied_.bodyType != bodyType) ApplyType();
  if (applied_.simulated != simulated) body_->SetEnabled(applied_.simulated = simulated);
  // Box2D recomputes the mass from the fixtures when fixed rotation changes, so the explicit mass
  // has to be put back.
  if (applied_.freezeRotation != freezeRotation) {
    body_->SetFixedRotation(applied_.freezeRotation = freezeRotation);
    MarkMassDirty();
  }
  // applied_.mass is left alone until ApplyMassNow runs; a repeated sync does no harm, since the
  // body is queued only once.
  if (changed(applied_.mass, mass)) MarkMassDirty();
  // The raw field is remembered while Box2D gets the usable value: a drag of -1 is stored as -1
  // and passed as 0. Storing 0 would make the field look changed at every check.
  if (changed(applied_.drag, drag)) body_->SetLinearDamping(Damping(applied_.drag = drag));
  if (changed(applied_.angularDrag, angularDrag)) body_->SetAngularDamping(Damping(applied_.angularDrag = angularDrag));
  if (changed(applied_.gravityScale, gravityScale))
    body_->SetGravityScale(Finite(applied_.gravityScale = gravityScale, 1.f));
  // These two have no Box2D setting; Interpolates and MeetsAllKinematic read them from applied_.
  applied_.interpolation = interpolation;
  applied_.useFullKinematicContacts = useFullKinematicContacts;
  Vec2 p;
  float degrees = 0.f;
  ReadTransform(p, degrees);
  if (Moved(p, degrees)) Teleport(p, degrees);
}

void Rigidbody2D::ReadTransform(Vec2& p, float& degrees) const {
  const Transform& t = gameObject().transform();
  // Without a parent the local values already are the world pose, which saves the transform's
  // world computation.
  if (!gameObject().parent()) {
    p = {t.localPosition.x, t.localPosition.y};
    degrees = t.localEulerAngles.z;
    return;
  }
  Vec3 w = t.position();
  p = {w.x, w.y};
  degrees = t.rotation();
}

void Rigidbody2D::ApplyMassNow() {
  if (!body_) return;
  massDirty_ = false;
  applied_.mass = mass;
  // Only dynamic bodies have mass in Box2D. The flags are settled before this return, and
  // ApplyType marks the mass dirty again should the body turn dynamic.
  if (body_->GetType() != b2_dynamicBody) return;
  ShapeMass shapes = SumShapes();
  // Box2D would turn a mass of zero or less into 1 kg; a tiny positive one is used instead.
  float m = mass > 0.f && std::isfinite(mass) ? mass : 1e-4f;
  // Inertia about the centre scales with the mass; Box2D wants it about the body origin.
  float centreInertia = shapes.centreInertia;
  // A 1 x 1 box has mass 1 and inertia 1/6 at unit density, so at 3 kg it gets 0.5. Without usable
  // shapes the body turns like a disc of radius 0.5, which is 0.25 for 2 kg.
  if (shapes.mass > 0.f && centreInertia > 0.f)
    centreInertia *= m / shapes.mass;
  else
    centreInertia = 0.5f * m * 0.25f;
  b2MassData data;
  data.mass = m;
  data.center = {shapes.centre.x, shapes.centre.y};
  // Parallel axis theorem: 3 kg centred at (2, 0) with inertia 0.5 gives 0.5 + 3 * 4 = 12.5 about
  // the origin.
  data.I = centreInertia + m * b2Dot(data.center, data.center);
  // Box2D takes the centre's inertia back out in float and asserts when nothing is left: far from
  // the origin, a small body's turning is lost in rounding. It then does not turn at all.
  float left = data.I - data.mass * b2Dot(data.center, data.center);
  if (!(left > 1e-6f * data.I)) data.I = 0.f;
  body_->SetMassData(&data);
}

// Needs a body. Density is taken as 1 for every shape, so the result describes form and placement
// only, and ApplyMassNow scales it to the wanted mass.
Rigidbody2D::ShapeMass Rigidbody2D::SumShapes() const {
  // First as Box2D sums a body's shapes, in float and in its order, so that the usual result is the
  // same to the bit.
  float total = 0.f, inertia = 0.f;
  b2Vec2 centre(0.f, 0.f);
  for (const b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) {
    b2MassData md;
    f->GetShape()->ComputeMass(&md, 1.f);
    total += md.mass;
    centre += md.mass * md.center;
    inertia += md.I;
  }
  if (total > 0.f) centre *= 1.f / total;
  float aboutCentre = inertia > 0.f && !freezeRotation ? inertia - total * b2Dot(centre, centre) : 0.f;
  // Adding the offset term and taking it off again reproduces the float rounding of a trip through
  // the body origin.
  float roundTrip = aboutCentre + total * b2Dot(centre, centre) - total * b2Dot(centre, centre);
  ShapeMass out{total, {centre.x, centre.y}, roundTrip};
  // A box of side 0.1 at x = 1000 gets past this line: its offset term is about 10000, where
  // floats lie about 0.001 apart, while its own inertia is about 0.000017.
  if (aboutCentre > 0.f || inertia <= 0.f || freezeRotation) return out;
  // Float lost the inertia (a small shape far from the origin): each shape again, measured moved to
  // the origin where float keeps it, and summed in double.
  struct Part {
    double mass, x, y, inertia;
  };
  std::vector<Part> parts;
  double sum = 0.0, sx = 0.0, sy = 0.0;
  for (const b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) {
    b2MassData md;
    b2Vec2 shift(0.f, 0.f);
    const b2Shape* shape = f->GetShape();
    if (shape->GetType() == b2Shape::e_circle) {
      // A copy is moved, since the fixture's own shape must stay where it is; shift remembers the
      // way back.
      b2CircleShape moved = *static_cast<const b2CircleShape*>(shape);
      shift = moved.m_p;
      moved.m_p.SetZero();
      moved.ComputeMass(&md, 1.f);
    } else if (shape->GetType() == b2Shape::e_polygon) {
      b2PolygonShape moved = *static_cast<const b2PolygonShape*>(shape);
      shift = moved.m_centroid;
      for (int i = 0; i < moved.m_count; ++i) moved.m_vertices[i] -= shift;
      moved.m_centroid.SetZero();
      moved.ComputeMass(&md, 1.f);
    } else {
      shape->ComputeMass(&md, 1.f);
    }
    double cx = static_cast<double>(md.center.x) + shift.x, cy = static_cast<double>(md.center.y) + shift.y;
    // Takes out whatever offset the measured centre still has, which for shapes that were not
    // shifted is all of it.
    double own = md.I - static_cast<double>(md.mass) * (static_cast<double>(md.center.x) * md.center.x +
                                                        static_cast<double>(md.center.y) * md.center.y);
    parts.push_back({md.mass, cx, cy, own});
    sum += md.mass;
    sx += md.mass * cx;
    sy += md.mass * cy;
  }
  double x = sx / sum, y = sy / sum, about = 0.0;
  // Two 1 x 1 boxes at x = 0 and x = 2 have their centre at 1; each adds 1/6 + 1, about 2.33
  // together.
  for (const Part& p : parts) about += p.inertia + p.mass * ((p.x - x) * (p.x - x) + (p.y - y) * (p.y - y));
  return {static_cast<float>(sum), {static_cast<float>(x), static_cast<float>(y)}, static_cast<float>(about)};
}

void Rigidbody2D::PrepareStep(float dt) {
  if (!body_ || !body_->IsEnabled()) return;
  // The last pose moves back before the step, so that interpolation spans exactly this step.
  previousPosition_ = currentPosition_;
  previousAngle_ = currentAngle_;
  velocityBeforeMove_ = FromB2(body_->GetLinearVelocity());
  angularVelocityBeforeMove_ = body_->GetAngularVelocity();
  // The speed that arrives in one step: from x = 2 to 3 with dt = 0.02 is 50 units per second.
  if (moveTo_ && dt > 0.f) body_->SetLinearVelocity(ToB2((moveTarget_ - position()) / dt));
  // The angle is not wrapped: going from 10 to 350 degrees turns 340 forwards, not 20 back.
  if (rotateTo_ && dt > 0.f) body_->SetAngularVelocity((rotateTarget_ * Mathf::Deg2Rad - body_->GetAngle()) / dt);
}

void Rigidbody2D::AfterStep() {
  // A sleeping body did not move; a moved one is awake.
  if (!body_ || !body_->IsAwake() || !body_->IsEnabled()) return;
  // A moved body keeps the velocity it had before the move once it arrives.
  if (moveTo_) body_->SetLinearVelocity(ToB2(velocityBeforeMove_));
  if (rotateTo_) body_->SetAngularVelocity(angularVelocityBeforeMove_);
  // With both flags down HasMove is false, so the next move queues the body again.
  moveTo_ = rotateTo_ = false;
  currentPosition_ = FromB2(body_->GetPosition());
  currentAngle_ = body_->GetAngle();
  // An interpolating body keeps its previous pose, and its transform is not written here.
  if (interpolation != RigidbodyInterpolation2D::None) return;
  // Interpolation switched on later starts from here, not from a pose long gone.
  previousPosition_ = currentPosition_;
  previousAngle_ = currentAngle_;
  WriteTransform(1.f);
}

void Rigidbody2D::WriteTransform(float t) {
  if (!body_ || body_->GetType() == b2_staticBody) return;
  // At t = 1 the stepped pose is used exactly, free of lerp rounding; from 1 to 2 at t = 0.25 the
  // result is 1.25.
  Vec2 p = t >= 1.f ? currentPosition_ : Vec2::Lerp(previousPosition_, currentPosition_, t);
  float degrees = (t >= 1.f ? currentAngle_ : Mathf::LerpUnclamped(previousAngle_, currentAngle_, t)) * Mathf::Rad2Deg;
  if (p == writtenPosition_ && degrees == writtenRotation_) return;
  Transform& tr = gameObject().transform();
  // Only x, y and the turn about z are written; depth stays as game code set it.
  if (!gameObject().parent()) {
    tr.localPosition.x = p.x;
    tr.localPosition.y = p.y;
    tr.localEulerAngles.z = degrees;
  } else {
    tr.SetPosition({p.x, p.y, tr.position().z});
    tr.SetRotation(degrees);
  }
  // Remembering the drawn pose keeps an interpolated transform, which lags behind the body, from
  // being read as a move by game code.
  writtenPosition_ = p;
  writtenRotation_ = degrees;
}
