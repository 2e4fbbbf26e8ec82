#pragma once
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vec2.h"
#include "engine/physics/ForceMode2D.h"
#include "engine/physics/Rigidbody2DFields.h"
#include "engine/physics/RigidbodyInterpolation2D.h"
#include "engine/physics/RigidbodyType2D.h"

class b2Body;
class b2World;

/// A 2D rigid body on Box2D. Designer fields written by game code take effect at the next physics
/// step; velocities, forces, impulses and teleports reach the body at once. Units: world units,
/// seconds, kilograms; angles in degrees. The designer fields (bodyType, simulated, mass, ...) are
/// those of Rigidbody2DFields.
class Rigidbody2D final : public Component, public Rigidbody2DFields {
 public:
  bool isKinematic() const { return bodyType == RigidbodyType2D::Kinematic; }
  void SetIsKinematic(bool kinematic);
  /// The body's true position (not the interpolated drawn one), world units.
  Vec2 position() const;
  /// Teleports the body (and its transform) at once.
  void SetPosition(Vec2 world);
  /// Degrees about z.
  float rotation() const;
  void SetRotation(float degrees);
  /// Units per second.
  Vec2 velocity() const;
  void SetVelocity(Vec2 v);
  /// Degrees per second, counter-clockwise positive.
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);
  /// Moves the body to the point over the next step by velocity, so that it pushes what it meets.
  void MovePosition(Vec2 world);
  void MoveRotation(float degrees);
  /// Force: accumulated for the next step. Impulse: changes the velocity at once.
  void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
  /// Torque in newton-metres (Force) or an angular impulse (Impulse).
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
  /// The body's centre of mass in world units.
  Vec2 worldCenterOfMass() const;
  bool IsAwake() const;
  void WakeUp();

  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

  void OnEnable() override;
  void OnDisable() override;
  ~Rigidbody2D() override;

  // --- for the physics module ---
  b2Body* body() const { return body_; }
  /// Creates the Box2D body when the component is live in a running world; idempotent.
  b2Body* EnsureBody();
  /// Cheap check made every step: a designer field or the transform differs from what the body has.
  bool NeedsSync() const;
  /// The same check, inline for the step's loop, for a body on a root object (pose is its transform).
  /// Compares bit patterns; a pose that differs by no more than rounding is looked at closer.
  bool NeedsSyncAsRoot(const Transform& pose) const {
    std::uint32_t moved = (Bits(pose.localPosition.x) ^ Bits(writtenPosition_.x)) |
                          (Bits(pose.localPosition.y) ^ Bits(writtenPosition_.y)) |
                          (Bits(pose.localEulerAngles.z) ^ Bits(writtenRotation_));
    if (FieldsChanged()) return true;
    return moved != 0 && Moved({pose.localPosition.x, pose.localPosition.y}, pose.localEulerAngles.z);
  }
  /// Applies field changes and transform moves made since the last step.
  void SyncToWorld();
  /// Sets the body's mass from the field, keeping the inertia of its shapes.
  void ApplyMass() {
    massQueued_ = false;
    if (massDirty_) ApplyMassNow();
  }
  /// The mass is set again at the next sync (the shapes or the type changed).
  void MarkMassDirty();
  void ForgetMassQueue() { massQueued_ = false; }
  /// Whether the step keeps this body's last two poses for interpolation (as last synced).
  bool Interpolates() const { return applied_.interpolation != RigidbodyInterpolation2D::None; }
  /// Whether the body meets static and kinematic bodies too (as last synced).
  bool MeetsAllKinematic() const {
    return applied_.useFullKinematicContacts && applied_.bodyType == RigidbodyType2D::Kinematic && body_;
  }
  /// A MovePosition or MoveRotation waits for the next step.
  bool HasMove() const { return moveTo_ || rotateTo_; }
  /// Readies the body for the step numbered step; a body listed twice is readied once.
  void BeforeStep(float dt, std::uint64_t step) {
    if (preparedStep_ == step) return;
    preparedStep_ = step;
    PrepareStep(dt);
  }
  void AfterStep();
  /// Writes the drawn position: the stepped one, or the interpolated one at t in [0, 1].
  void WriteTransform(float t);
  void ForgetBody() { body_ = nullptr; }

 private:
  // A transform that differs from what the world last wrote by more than rounding was moved by game code.
  static constexpr float kMoveTolerance = 1e-5f;
  static constexpr float kTurnTolerance = 1e-4f;
  static std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }
  bool FieldsChanged() const { return !body_ || DiffersFrom(applied_); }
  bool Moved(Vec2 position, float degrees) const;
  /// Mass, centre and inertia about the centre of the body's shapes at unit density.
  struct ShapeMass {
    float mass = 0.f;
    Vec2 centre;
    float centreInertia = 0.f;
  };
  ShapeMass SumShapes() const;
  /// Logs and returns true when a value handed to the body is not finite.
  bool Refuses(const char* what, bool finite) const;
  void DestroyBody();
  void ApplyMassNow();
  void PrepareStep(float dt);
  /// The transform's world pose; cheap for root objects, which most bodies are.
  void ReadTransform(Vec2& position, float& degrees) const;
  void Teleport(Vec2 position, float degrees);
  void ApplyType();

  // What the per-step check and the write-back read come first, next to the designer fields.
  b2Body* body_ = nullptr;
  // What Box2D was last given, so that field writes are noticed.
  Rigidbody2DFields applied_;
  bool moveTo_ = false, rotateTo_ = false;
  // The transform as last written, to notice moves made by game code.
  Vec2 writtenPosition_;
  float writtenRotation_ = 0.f;
  // The last two step poses, for interpolation.
  Vec2 currentPosition_, previousPosition_;
  float currentAngle_ = 0.f, previousAngle_ = 0.f;
  bool massDirty_ = true;
  bool massQueued_ = false;
  Vec2 moveTarget_;
  float rotateTarget_ = 0.f;
  Vec2 velocityBeforeMove_;
  float angularVelocityBeforeMove_ = 0.f;
  // Values kept while there is no body, and handed to it when it is made.
  Vec2 velocity_;
  float angularVelocity_ = 0.f;
  std::uint64_t preparedStep_ = 0;
};
