#pragma once
#include "engine/physics/Collider2D.h"

/// A rectangle of the given size around the offset, turned and scaled with its object.
class BoxCollider2D final : public Collider2D {
 public:
  /// Width and height in world units before scale.
  Vec2 size{1.f, 1.f};

  BoxCollider2D() { WatchShape(&size.x, &size.y); }
  void Reflect(Reflector& r) override;

 protected:
  void BuildShapes(const PointMap& toBody, Vec2 scale, const std::function<void(const b2Shape&)>& add) override;
};
