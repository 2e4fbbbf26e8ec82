#pragma once
#include <initializer_list>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

/// Reading helpers shared by the sound definition readers; every fault throws SynthError with the
/// JSON pointer of the value.
class SynthJson final {
 public:
  [[noreturn]] static void Fail(const std::string& pointer, const std::string& what);
  static const nlohmann::json& Object(const nlohmann::json& j, const std::string& pointer);
  /// A number within [lo, hi], or fallback when the key is absent.
  static float Number(const nlohmann::json& j, const std::string& key, const std::string& pointer, float fallback,
                      float lo, float hi);
  /// A number that must be there.
  static float Required(const nlohmann::json& j, const std::string& key, const std::string& pointer, float lo,
                        float hi);
  /// Rejects keys that are neither patch keys nor in own.
  static void CheckKeys(const nlohmann::json& j, const std::string& pointer,
                        std::initializer_list<std::string_view> own);
  /// A pitch: Hz as a number, or a note name ("A4" = 440 Hz, "C#5", "Bb3").
  static float Pitch(const nlohmann::json& value, const std::string& pointer);
  /// The pitch in Hz of a note name, or a negative value when it is not one.
  static float PitchOfName(std::string_view name);
};
