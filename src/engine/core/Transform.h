#pragma once
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"

/// Position, rotation (degrees about z; x and y kept) and scale of an object, relative to its parent.
class Transform final : public Component {
 public:
  Vec3 localPosition;
  Vec3 localEulerAngles;
  Vec3 localScale{1.f, 1.f, 1.f};

  /// World position.
  Vec3 position() const;
  void SetPosition(Vec3 world);
  /// World rotation about z, in degrees.
  float rotation() const;
  void SetRotation(float worldDegrees);
  Vec3 eulerAngles() const;
  void SetEulerAngles(Vec3 world);
  float localRotation() const { return localEulerAngles.z; }
  void SetLocalRotation(float degrees) { localEulerAngles.z = degrees; }
  /// Product of the scales up to the root.
  Vec3 lossyScale() const;

  Vec2 right() const;
  Vec2 up() const;
  Vec2 TransformPoint(Vec2 local) const;
  Vec2 InverseTransformPoint(Vec2 world) const;
  Vec2 TransformDirection(Vec2 local) const;
  Vec2 InverseTransformDirection(Vec2 world) const;
  void Translate(Vec3 delta) { SetPosition(position() + delta); }
  void Rotate(float degrees) { localEulerAngles.z += degrees; }

  Transform* parent() const;
  /// Re-parents; with worldPositionStays the world position, rotation and scale are kept.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const;
  Transform* GetChild(int index) const;
  /// A descendant by a path of names, "A/B".
  Transform* Find(std::string_view path) const;
  Transform& root();
  bool IsChildOf(const Transform& other) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling() { SetSiblingIndex(0); }

  void Reflect(Reflector& r) override;

 private:
  struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // [a c tx; b d ty]
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 ApplyDir(Vec2 p) const { return {a * p.x + c * p.y, b * p.x + d * p.y}; }
    Affine operator*(const Affine& o) const;
    Affine Inverse() const;
  };
  Affine LocalMatrix() const;
  Affine WorldMatrix() const;
  Affine ParentMatrix() const;
};
