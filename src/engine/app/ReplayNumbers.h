#pragma once

/// Numbers of a replay file: single-precision values written short and read back exactly.
class ReplayNumbers final {
 public:
  /// The double written for f: the shortest decimal that reads back as f, so that a file says
  /// 0.016666668 rather than 0.01666666753590107 and still gives the very same float.
  static double Compact(float f);
};
