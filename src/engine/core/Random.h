#pragma once
#include <cstdint>
#include <random>

/// The one seedable random generator of the game (--seed).
class Random final {
 public:
  static void InitState(std::uint32_t seed);
  /// Uniform in [a, b], both ends included.
  static float Range(float a, float b);
  /// Uniform in [a, b), b excluded; a when the range is empty.
  static int Range(int a, int b);
  /// Uniform in [0, 1].
  static float value();

 private:
  static std::mt19937& Engine();
};
