/*
 * Puts a checksum index between the game and the key-value store. Each setter writes the store and
 * updates KeysDict in the same call; each getter passes what the store returns through Verified,
 * which compares checksums only while prefsInitalazed is set. Save turns KeysDict into XML, then
 * base64, and puts it into the store before the store is written out. LoadIndexDict goes the
 * reverse way and turns the checks on if it finds entries, so it has to run before reads that are
 * to be checked.
 */
#include "game/progress/PlayerPrefsHook.h"

#include <charconv>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/RunStatics.h"
#include "engine/core/TypeRegistry.h"
#include "engine/store/KeyValueStore.h"
#include "game/progress/Base64.h"
#include "game/progress/DeviceModel.h"
#include "game/progress/DictionaryClass.h"
#include "game/progress/PrefsKeys.h"

HOLESHOT_RUN_STATICS(PlayerPrefsHook);

namespace {
KeyValueStore& Store() { return KeyValueStore::Current(); }

std::string TextOf(int v) { return PlayerPrefsHook::ValueText(v); }
std::string TextOf(float v) { return PlayerPrefsHook::ValueText(v); }
const std::string& TextOf(const std::string& v) { return v; }

std::string StoreName() {
  return Store().file().empty() ? std::string("the store in memory") : Store().file().string();
}
}  // namespace

// Decides between the stored value and the default. The getters pass defaultValue to the store
// too, so for an absent key both arguments are equal and the outcome of the check does not matter.
template <class T>
T PlayerPrefsHook::Verified(const std::string& key, T stored, T defaultValue) {
  if (!prefsInitalazed) return stored;
  auto it = KeysDict.find(key);
  // A key the index lacks is expected to have checksum 0, so its value gives way to the default
  // unless its own checksum is 0.
  std::uint32_t expected = it == KeysDict.end() ? 0u : it->second;
  return Checksum(TextOf(stored)) == expected ? stored : defaultValue;
}

int PlayerPrefsHook::GetInt(const std::string& key, int defaultValue) {
  return Verified(key, Store().GetInt(key, defaultValue), defaultValue);
}

float PlayerPrefsHook::GetFloat(const std::string& key, float defaultValue) {
  return Verified(key, Store().GetFloat(key, defaultValue), defaultValue);
}

std::string PlayerPrefsHook::GetString(const std::string& key, const std::string& defaultValue) {
  return Verified(key, Store().GetString(key, defaultValue), defaultValue);
}

void PlayerPrefsHook::SetInt(const std::string& name, int val) {
  Store().SetInt(name, val);
  // Recorded even while reads are unchecked, so that the next Save has an entry for the key.
  KeysDict[name] = Checksum(ValueText(val));
}

void PlayerPrefsHook::SetFloat(const std::string& name, float val) {
  Store().SetFloat(name, val);
  // The store refuses a NaN and keeps the old value; the checksum follows what is stored.
  KeysDict[name] = Checksum(ValueText(Store().GetFloat(name, val)));
}

void PlayerPrefsHook::SetString(const std::string& name, const std::string& val) {
  Store().SetString(name, val);
  KeysDict[name] = Checksum(val);
}

void PlayerPrefsHook::Save() {
  // The index has to enter the store first; otherwise the device would get new values beside old
  // checksums, and those values would fail once that index is loaded.
  SaveDict();
  Store().Save();
}

void PlayerPrefsHook::SaveDict() {
  DictionaryClass dict;
  dict.ListDict.reserve(KeysDict.size());
  for (const auto& [key, checksum] : KeysDict) dict.ListDict.push_back({key, checksum});
  // Written past SetString of this class, which would add an entry for the index itself to
  // KeysDict.
  Store().SetString(PrefsKeys::IndexData, Base64::Encode(dict.WriteXml()));
}

void PlayerPrefsHook::LoadIndexDict() {
  // Entries here may come from writes in this run; loading over them would replace newer checksums
  // with saved ones.
  if (!KeysDict.empty()) return;
  std::string text = Store().GetString(PrefsKeys::IndexData, PrefsKeys::IndexDataDefault);
  if (text == PrefsKeys::IndexDataDefault) return;
  std::optional<std::string> xml = Base64::Decode(text);
  DictionaryClass dict;
  // Stands for a failed Decode; ReadXml replaces it when the XML is at fault.
  std::string error = "not base64 text";
  if (!xml || !dict.ReadXml(*xml, error)) {
    Log::Warning("the saved index (\"" + std::string(PrefsKeys::IndexData) + "\" in " + StoreName() +
                 ") cannot be read: " + error + "; saved values are read unchecked in this run");
    return;
  }
  // Turning the checks on with no entries would compare each stored value with 0 and so give
  // defaults.
  if (dict.ListDict.empty()) return;
  // If a key occurs twice, the last pair wins.
  for (const DictionaryEntry& e : dict.ListDict) KeysDict[e.Key] = e.Value;
  prefsInitalazed = true;
}

// The saved index leaves the store as well, but KeysDict keeps its entries and the next Save
// writes them again.
void PlayerPrefsHook::DeleteAll() { Store().DeleteAll(); }

void PlayerPrefsHook::DeleteKey(const std::string& key) { Store().DeleteKey(key); }

std::string PlayerPrefsHook::ValueText(int value) { return std::to_string(value); }

std::string PlayerPrefsHook::ValueText(float value) {
  // to_chars never looks at the locale, unlike printf's "%.9g", which it otherwise matches.
  char text[32];
  // Nine significant digits tell any two different floats apart, so a changed value changes its
  // text. The longest texts, such as "-1.17549435e-38" with 15 characters, fit the buffer easily.
  auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 9);
  return std::string(text, result.ptr);
}

std::uint32_t PlayerPrefsHook::Checksum(std::string_view valueText) {
  std::string bytes(valueText);
  // The int 3 on a device named "Desktop" is checked as "3Desktop".
  bytes += DeviceModel::Name();
  return check.Calculate(bytes);
}

void PlayerPrefsHook::ResetForNewRun() {
  KeysDict.clear();
  // Cleared together with the index: with the flag left on, values would be checked against an
  // empty index.
  prefsInitalazed = false;
}

namespace {
std::vector<DictionaryEntry> KeysDictEntries() {
  std::vector<DictionaryEntry> out;
  for (const auto& [key, checksum] : PlayerPrefsHook::KeysDict) out.push_back({key, checksum});
  return out;
}

// Replaces the whole index but leaves prefsInitalazed alone, so assigning entries through
// reflection does not turn the checks on.
void SetKeysDictEntries(const std::vector<DictionaryEntry>& entries) {
  PlayerPrefsHook::KeysDict.clear();
  for (const DictionaryEntry& e : entries) PlayerPrefsHook::KeysDict[e.Key] = e.Value;
}

const bool prefsHookRegistered = TypeRegistry::Instance().AddClass("PlayerPrefsHook", [](ClassBuilder& t) {
  t.StaticMethod("GetInt", &PlayerPrefsHook::GetInt)
      .StaticMethod("GetFloat", &PlayerPrefsHook::GetFloat)
      .StaticMethod("GetString", &PlayerPrefsHook::GetString)
      .StaticMethod("SetInt", &PlayerPrefsHook::SetInt)
      .StaticMethod("SetFloat", &PlayerPrefsHook::SetFloat)
      .StaticMethod("SetString", &PlayerPrefsHook::SetString)
      .StaticMethod("Save", &PlayerPrefsHook::Save)
      .StaticMethod("SaveDict", &PlayerPrefsHook::SaveDict)
      .StaticMethod("LoadIndexDict", &PlayerPrefsHook::LoadIndexDict)
      .StaticMethod("DeleteAll", &PlayerPrefsHook::DeleteAll)
      .StaticMethod("DeleteKey", &PlayerPrefsHook::DeleteKey)
      .StaticMethod("ResetForNewRun", &PlayerPrefsHook::ResetForNewRun)
      .StaticProperty<std::vector<DictionaryEntry>>("KeysDict", &KeysDictEntries, &SetKeysDictEntries)
      .Static("prefsInitalazed", &PlayerPrefsHook::prefsInitalazed)
      .Static("check", &PlayerPrefsHook::check)
      .StaticProperty<std::string>(
          "deviceModel", [] { return DeviceModel::Name(); },
          [](const std::string& name) { DeviceModel::Override(name); })
      .Summary("The checked facade over the saved-progress store (keys and defaults: docs/progress.md).");
});
}  // namespace
