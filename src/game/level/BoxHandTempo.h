#pragma once

/// The three values of a box hand that the velocity rules scale with the ball's speed.
struct BoxHandTempo {
  /// Seconds between two pushes (`WaitDelay`).
  float WaitDelay = 0.f;
  /// Speed of the push animation (`animTime_speed`).
  float animTime_speed = 0.f;
  /// Strength added to a push (`PowerSideAdd`).
  float PowerSideAdd = 0.f;
};
