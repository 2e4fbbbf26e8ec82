#pragma once
#include "engine/core/Reflector.h"

/// A number of particles emitted at once, `time` seconds into each cycle of the system.
struct ParticleBurst {
  float time = 0.f;
  int count = 10;

  void Reflect(Reflector& r) {
    r.Field("time", time);
    r.Field("count", count, FieldRange{0, 100000});
  }
};
