/*
 * Computes world values from local ones by walking the parent chain on each call; no world value
 * is stored, so a change to a local field or an ancestor shows at the next read. Positions in x
 * and y go through 2D matrices, while z, angles and scale are combined per component. Setters take
 * the parent's share out and write local fields. GameObject and Scene hold the hierarchy, and
 * re-parenting goes through them.
 */
#include "engine/core/Transform.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Reflector.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"

HOLESHOT_COMPONENT(Transform);

// The right-hand matrix applies first, so the order is parent * local; swapping it would rotate
// and scale the parent's offset by the child.
Transform::Affine Transform::Affine::operator*(const Affine& o) const {
  return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
          b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Transform::Affine Transform::Affine::Inverse() const {
  float det = a * d - b * c;
  // A scale near zero on either axis has no inverse; the identity returned instead leaves points
  // unchanged and avoids dividing by zero.
  if (std::fabs(det) < 1e-12f) return {};
  float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  // The offset is carried through the inverted axes: scale 2 with tx 6 gives ia 0.5 and tx -3, so
  // 10 maps back to 2.
  return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

// Scales first, then rotates about z, then moves. At 90 degrees with scale (2, 1), local (1, 0)
// lands at (0, 2) plus localPosition.
Transform::Affine Transform::LocalMatrix() const {
  float r = localEulerAngles.z * Mathf::Deg2Rad;
  float cs = std::cos(r), sn = std::sin(r);
  return {cs * localScale.x, sn * localScale.x, -sn * localScale.y,
          cs * localScale.y, localPosition.x,   localPosition.y};
}

Transform::Affine Transform::ParentMatrix() const {
  Transform* p = parent();
  return p ? p->WorldMatrix() : Affine{};
}

Transform::Affine Transform::WorldMatrix() const { return ParentMatrix() * LocalMatrix(); }

Vec3 Transform::position() const {
  Vec2 p = ParentMatrix().Apply(localPosition);
  float z = localPosition.z;
  // Depth is a plain sum that ignores scale: z 1 under a parent at z 2 with scale 3 reads 3.
  for (Transform* t = parent(); t; t = t->parent()) z += t->localPosition.z;
  return {p.x, p.y, z};
}

void Transform::SetPosition(Vec3 world) {
  Vec2 local = ParentMatrix().Inverse().Apply(world);
  float parentZ = 0.f;
  for (Transform* t = parent(); t; t = t->parent()) parentZ += t->localPosition.z;
  localPosition = {local.x, local.y, world.z - parentZ};
}

// Angles add up without wrapping: 270 under a parent at 180 reads 450.
float Transform::rotation() const {
  float z = localEulerAngles.z;
  for (Transform* t = parent(); t; t = t->parent()) z += t->localEulerAngles.z;
  return z;
}

void Transform::SetRotation(float worldDegrees) {
  Transform* p = parent();
  // World 90 under a parent at 30 stores 60.
  localEulerAngles.z = worldDegrees - (p ? p->rotation() : 0.f);
}

Vec3 Transform::eulerAngles() const {
  Vec3 e = localEulerAngles;
  for (Transform* t = parent(); t; t = t->parent()) e += t->localEulerAngles;
  return e;
}

void Transform::SetEulerAngles(Vec3 world) {
  Transform* p = parent();
  localEulerAngles = world - (p ? p->eulerAngles() : Vec3{});
}

// Multiplies axis by axis and ignores rotation between the levels.
Vec3 Transform::lossyScale() const {
  Vec3 s = localScale;
  for (Transform* t = parent(); t; t = t->parent())
    s = {s.x * t->localScale.x, s.y * t->localScale.y, s.z * t->localScale.z};
  return s;
}

Vec2 Transform::right() const {
  float r = rotation() * Mathf::Deg2Rad;
  return {std::cos(r), std::sin(r)};
}

Vec2 Transform::up() const {
  float r = rotation() * Mathf::Deg2Rad;
  return {-std::sin(r), std::cos(r)};
}

Vec2 Transform::TransformPoint(Vec2 local) const { return WorldMatrix().Apply(local); }
Vec2 Transform::InverseTransformPoint(Vec2 world) const { return WorldMatrix().Inverse().Apply(world); }
// Only rotation applies, so the vector keeps its length whatever the scale or position.
Vec2 Transform::TransformDirection(Vec2 local) const {
  float r = rotation() * Mathf::Deg2Rad;
  float cs = std::cos(r), sn = std::sin(r);
  return {cs * local.x - sn * local.y, sn * local.x + cs * local.y};
}
Vec2 Transform::InverseTransformDirection(Vec2 world) const {
  float r = -rotation() * Mathf::Deg2Rad;
  float cs = std::cos(r), sn = std::sin(r);
  return {cs * world.x - sn * world.y, sn * world.x + cs * world.y};
}

Transform* Transform::parent() const {
  GameObject* p = gameObject().parent();
  return p ? &p->transform() : nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  GameObject& self = gameObject();
  // Starting at newParent itself also refuses making an object its own parent; a cycle would make
  // every walk up the chain endless.
  for (Transform* t = newParent; t; t = t->parent())
    if (t == this) {
      Log::Error("cannot make " + self.name() + " a child of its own descendant");
      return;
    }
  if (newParent == parent()) return;
  // World values are read before Detach, while the old parent chain still defines them.
  Vec3 worldPos = position();
  Vec3 worldRot = eulerAngles();
  Vec3 worldScale = lossyScale();
  bool was = self.activeInHierarchy();
  Scene* oldScene = self.scene();
  std::unique_ptr<GameObject> owned = self.Detach();
  if (!owned) return;
  if (newParent) {
    newParent->gameObject().AttachChild(std::move(owned));
  } else if (oldScene) {
    oldScene->AddRoot(std::move(owned));
  }
  if (worldPositionStays) {
    // Runs after attaching, because the setters work against the current parent. Without
    // worldPositionStays the local values stay and the object moves with its new parent.
    SetPosition(worldPos);
    SetEulerAngles(worldRot);
    Vec3 ps = newParent ? newParent->lossyScale() : Vec3::one();
    // World scale 6 under a parent of 2 stores 3; where the parent's scale is about zero, the
    // world scale is stored undivided.
    auto div = [](float a, float b) { return std::fabs(b) > 1e-9f ? a / b : a; };
    localScale = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
  }
  bool now = self.activeInHierarchy();
  // Lifecycle is told only when the move changed the effective active state, as when going under
  // an inactive parent.
  if (was != now) {
    if (now)
      Lifecycle::Activate(self);
    else
      Lifecycle::Deactivate(self);
  }
}

int Transform::childCount() const { return static_cast<int>(gameObject().children().size()); }

Transform* Transform::GetChild(int index) const {
  auto& c = gameObject().children();
  if (index < 0 || index >= static_cast<int>(c.size())) return nullptr;
  return &c[index]->transform();
}

// Takes one name per turn: "A/B" looks for A among the children, then B among A's. The first child
// with a matching name is followed with no backtracking to a namesake; a missing name gives null
// and an empty path gives this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* t = this;
  while (!path.empty() && t) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    const Transform* next = nullptr;
    for (auto& c : t->gameObject().children())
      if (c->name() == part) {
        next = &c->transform();
        break;
      }
    t = next;
  }
  return const_cast<Transform*>(t);
}

Transform& Transform::root() {
  Transform* t = this;
  while (Transform* p = t->parent()) t = p;
  return *t;
}

// Counts the transform as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent())
    if (t == &other) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  GameObject* p = gameObject().parent();
  if (!p) {
    Scene* s = gameObject().scene();
    if (!s) return 0;
    auto& roots = s->roots();
    for (size_t i = 0; i < roots.size(); ++i)
      if (roots[i].get() == &gameObject()) return static_cast<int>(i);
    return 0;
  }
  auto& c = p->children();
  for (size_t i = 0; i < c.size(); ++i)
    if (c[i].get() == &gameObject()) return static_cast<int>(i);
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  GameObject& self = gameObject();
  GameObject* p = self.parent();
  if (!p) return;  // root order is the scene's order and stays as loaded
  // Detached before it is inserted again, so index refers to the list without this object.
  auto owned = self.Detach();
  p->AttachChild(std::move(owned), index);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(-1); }

void Transform::Reflect(Reflector& r) {
  r.Field("localPosition", localPosition);
  r.Field("localEulerAngles", localEulerAngles);
  r.Field("localScale", localScale);
}
