#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;

/// The persistent key-value store: 32-bit ints, 32-bit floats and texts under text keys.
/// Values live in memory; Save() commits every change since the last save in one durable
/// transaction to prefs.sqlite in the store's folder. Keys are typed: reading a key as another
/// type than it was written with gives the default, as does reading an absent key.
/// A file that cannot be read is renamed to "prefs.sqlite.broken-<UTC time>" with a log line,
/// and a fresh store is started in its place. Main thread only.
class KeyValueStore final {
 public:
  /// The name of the store's file inside its folder.
  static constexpr std::string_view fileName = "prefs.sqlite";

  /// A store in memory only, until Open is called.
  KeyValueStore() = default;
  /// Opens folder/prefs.sqlite at once (see Open).
  explicit KeyValueStore(const std::filesystem::path& folder);
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  /// The instance the game uses; the application opens it in the data folder at start-up.
  static KeyValueStore& Current();

  /// Closes any open file (unsaved changes are dropped), then opens folder/prefs.sqlite, creating
  /// the folder and the file when needed, and loads every value. False, with the reason logged,
  /// when no file could be used: the store then keeps working in memory only.
  bool Open(const std::filesystem::path& folder);
  /// Closes the file without saving and forgets every value.
  void Close();
  bool isOpen() const { return db_ != nullptr; }
  /// The store's file, empty while the store is in memory only.
  const std::filesystem::path& file() const { return file_; }

  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  void SetInt(std::string_view key, int value);
  /// A NaN is refused with a warning (the database cannot hold it); the key keeps its value.
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  /// True when the key holds a value of any type.
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();
  /// Every value by key: ints as whole numbers, floats as numbers with a point, texts as texts.
  nlohmann::json Values() const;
  /// Closes any file and holds these values (as Values gives them) in memory only; a value of
  /// another kind is left out.
  void UseValues(const nlohmann::json& values);

  /// Commits every change since the last save in one transaction (WAL journal, full sync).
  /// False when nothing could be written: in memory only, or the commit failed (logged); the
  /// changes are then kept and the next Save tries again.
  bool Save();
  /// True when there are changes that Save has not yet written.
  bool HasUnsavedChanges() const { return clearAll_ || !dirty_.empty(); }

 private:
  using Value = std::variant<int, float, std::string>;
  enum class OpenResult { Ok, Broken, Failed };

  OpenResult TryOpen(std::string& reason);
  OpenResult LoadValues(std::string& reason);
  OpenResult CheckSchema(bool& fresh, std::string& reason);
  OpenResult ErrorResult(std::string& reason) const;
  bool Exec(const char* sql, std::string& error);
  bool WriteChanges(std::string& error);
  void MoveAside(const std::string& reason);
  void CloseHandle();
  template <class T>
  T Get(std::string_view key, T defaultValue) const;
  void Put(std::string_view key, Value value);

  sqlite3* db_ = nullptr;
  std::filesystem::path file_;
  std::map<std::string, Value, std::less<>> values_;
  std::set<std::string, std::less<>> dirty_;
  bool clearAll_ = false;
};
