#pragma once
#include <vector>

/// One key of a curve: time, value and the slopes on either side.
struct CurveKey {
  float time = 0.f;
  float value = 0.f;
  float inTangent = 0.f;
  float outTangent = 0.f;
};

/// A keyed Hermite curve; outside its keys it holds the first or last value.
class Curve final {
 public:
  Curve() = default;
  explicit Curve(std::vector<CurveKey> keys);

  float Evaluate(float t) const;
  const std::vector<CurveKey>& keys() const { return keys_; }
  void SetKeys(std::vector<CurveKey> keys);
  bool operator==(const Curve&) const = default;

  /// A straight line from (t0, v0) to (t1, v1).
  static Curve Linear(float t0, float v0, float t1, float v1);
  static Curve Constant(float v) { return Curve({{0.f, v, 0.f, 0.f}}); }

 private:
  std::vector<CurveKey> keys_;
};

inline bool operator==(const CurveKey& a, const CurveKey& b) {
  return a.time == b.time && a.value == b.value && a.inTangent == b.inTangent && a.outTangent == b.outTangent;
}
