#pragma once
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Rect.h"
#include "engine/core/Vec3.h"

/// An orthographic 2D camera looking down -z at its object's position. Screen points are pixels
/// with the origin bottom-left; viewport points run 0..1 over the camera's rectangle.
class Camera final : public Component {
 public:
  /// Half the view height, in world units.
  float orthographicSize = 5.f;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.f};
  /// Part of the screen drawn to (0..1); the rest is letterboxed in black.
  Rect rect{0.f, 0.f, 1.f, 1.f};

  /// The first enabled camera tagged "MainCamera" of an active object, else the first enabled camera; null without one.
  static Camera* main();

  /// The camera's rectangle on the screen, in pixels (origin bottom-left).
  Rect pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;
  /// Width over height of the camera's rectangle.
  float aspect() const;
  /// Screen pixels per world unit.
  float pixelsPerUnit() const;

  /// World to screen pixels (z: the point's distance in front of the camera).
  Vec3 WorldToScreenPoint(Vec3 world) const;
  /// Screen pixels to world; z of the result is the camera's z plus the screen point's z.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 ViewportToScreenPoint(Vec3 viewport) const;
  Vec3 ScreenToViewportPoint(Vec3 screen) const;

  void Reflect(Reflector& r) override;
  static void Describe(ClassBuilder& t);

 private:
  Vec2 center() const;
};
