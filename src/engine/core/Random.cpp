/*
 * Draws its values from one shared Mersenne Twister with a fixed default seed, so the same seed
 * and the same calls repeat the sequence.
 */
#include "engine/core/Random.h"

std::mt19937& Random::Engine() {
  static std::mt19937 engine(5489u);
  return engine;
}

void Random::InitState(std::uint32_t seed) { Engine().seed(seed); }

float Random::Range(float a, float b) {
  if (a > b) std::swap(a, b);
  // 24 bits give every float step in [0, 1] with both ends reachable.
  std::uint32_t bits = Engine()() >> 8;
  float t = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
  return a + (b - a) * t;
}

int Random::Range(int a, int b) {
  // The upper end is excluded: Range(0, 3) gives 0, 1 or 2. An empty or reversed range gives a
  // without drawing a number.
  if (b <= a) return a;
  std::uniform_int_distribution<int> d(a, b - 1);
  return d(Engine());
}

float Random::value() { return Range(0.f, 1.f); }
