#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "game/progress/CheckUtil.h"

/// The game's only way to the persistent store. Every value it writes gets a checksum of its
/// text followed by the device-model name in the index KeysDict, which Save() writes into the
/// store as "Index data" (base64 of an XML DictionaryClass). Once that index has been loaded
/// (LoadIndexDict), a read whose value no longer matches its checksum gives the caller's
/// default: values edited by hand, copied from another model, or set after a run's last save.
/// Main thread only.
class PlayerPrefsHook final {
 public:
  /// The checksum index: key → checksum of its value text and the device model.
  static inline std::map<std::string, std::uint32_t, std::less<>> KeysDict;
  /// True once the index was loaded from the store: reads are verified from then on.
  static inline bool prefsInitalazed = false;
  static inline CheckUtil check;

  /// The stored value, or defaultValue when the key is absent or the value fails its check.
  static int GetInt(const std::string& key, int defaultValue);
  static float GetFloat(const std::string& key, float defaultValue);
  static std::string GetString(const std::string& key, const std::string& defaultValue);
  /// Writes the value into the store (in memory until Save) and records its checksum.
  static void SetInt(const std::string& name, int val);
  static void SetFloat(const std::string& name, float val);
  static void SetString(const std::string& name, const std::string& val);

  /// Writes the index, then asks the store to write everything to the device.
  static void Save();
  /// Writes KeysDict into the store as "Index data"; part of Save.
  static void SaveDict();
  /// Loads the index at the start of a scene, unless it is loaded or being built already.
  static void LoadIndexDict();
  /// Forward to the store; the index is left as it is.
  static void DeleteAll();
  static void DeleteKey(const std::string& key);

  /// The text a value is checked by: decimal for ints; for floats nine significant digits,
  /// shortest form, "." as decimal mark whatever the locale ("0.5", "0.100000001", "1e+10").
  static std::string ValueText(int value);
  static std::string ValueText(float value);
  /// The checksum of a value's text followed by the device-model name.
  static std::uint32_t Checksum(std::string_view valueText);

  /// Forgets the index, as at the start of a new run of the application.
  static void ResetForNewRun();

 private:
  template <class T>
  static T Verified(const std::string& key, T stored, T defaultValue);
};
