#pragma once

class Collider2D;
class Collision2D;

/// What an owner of several child areas offers to the relays on those areas (`OneTrigger`):
/// each contact of a child collider arrives here with the other side. During a trigger call the
/// reporting child is `OneTrigger::InnerSender`.
class OnetriggerBase {
 public:
  virtual ~OnetriggerBase() = default;
  /// A child area's collider began touching a body; called after the physics step.
  virtual void CollisionEnter2D(Collision2D& col) = 0;
  /// A child area's collider stopped touching a body.
  virtual void CollisionExit2D(Collision2D& col) = 0;
  /// A collider entered a child trigger area.
  virtual void TriggerEnter2D(Collider2D& col) = 0;
  /// A collider left a child trigger area.
  virtual void TriggerExit2D(Collider2D& col) = 0;
};
