/*
 * Feeds the bodies' motion, the score and the clocks into one running hash and returns the end of
 * its text. The order of the Add calls is part of the result, so adding, dropping or moving one
 * makes new hashes incomparable with earlier ones.
 */
#include "engine/app/StateHash.h"

#include <bit>
#include <cstdint>
#include <vector>

#include "engine/app/ContentHash.h"
#include "engine/app/PlayProbe.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"

namespace {
class Hasher {
 public:
  // Bytes go in lowest first by shifting, whatever the machine's byte order: 0x01020304 is hashed
  // as 04 03 02 01.
  void Add(std::uint32_t bits) {
    char bytes[4] = {static_cast<char>(bits), static_cast<char>(bits >> 8), static_cast<char>(bits >> 16),
                     static_cast<char>(bits >> 24)};
    h_ = ContentHash::Fnv1a(std::string_view(bytes, 4), h_);
  }
  // Hashes the exact bits, without rounding, so even 0 and -0 differ.
  void Add(float f) { Add(std::bit_cast<std::uint32_t>(f)); }
  void Add(int i) { Add(static_cast<std::uint32_t>(i)); }
  void Add(Vec2 v) {
    Add(v.x);
    Add(v.y);
  }
  void Add(double d) {
    auto bits = std::bit_cast<std::uint64_t>(d);
    Add(static_cast<std::uint32_t>(bits));
    Add(static_cast<std::uint32_t>(bits >> 32));
  }
  std::uint64_t value() const { return h_; }

 private:
  std::uint64_t h_ = ContentHash::kFnvBasis;
};
}  // namespace

std::string StateHash::Of(Engine& engine) {
  Hasher h;
  std::vector<Component*> live;
  engine.CollectActiveComponents(live);
  for (Component* c : live) {
    auto* body = dynamic_cast<Rigidbody2D*>(c);
    if (!body) continue;
    h.Add(body->position());
    h.Add(body->rotation());
    h.Add(body->velocity());
    h.Add(body->angularVelocity());
  }
  // Without a probe these three values are left out altogether.
  if (PlayProbe* probe = PlayProbe::installed()) {
    PlayProbe::Outcome o = probe->Read();
    h.Add(o.score);
    h.Add(o.clock);
    h.Add(o.timeLeft);
  }
  h.Add(Time::timeExact);
  h.Add(Time::frameCount);
  // Drops the first eight characters; substr would throw on a shorter text.
  return ContentHash::Text(h.value()).substr(8);
}
