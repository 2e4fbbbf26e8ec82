/*
 * Keeps typed values in an in-memory map and mirrors them to one SQLite table. Open loads the
 * whole table through TryOpen; a broken file is moved aside and replaced, a file that cannot be
 * written is tried read-only, and failing that the store runs without a file. Reads and writes
 * touch only values_, while dirty_ and clearAll_ record what the file does not have yet. Save
 * turns those records into a single transaction and clears them only after the commit, so a failed
 * save loses nothing.
 */
#include "engine/store/KeyValueStore.h"

#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <system_error>
#include <type_traits>

#include "engine/core/Log.h"

namespace {

// Kinds as stored in the "kind" column; the order of the variant's alternatives.
constexpr int kKindInt = 0;
constexpr int kKindFloat = 1;
constexpr int kKindText = 2;
// Must equal the user_version that kCreateSchema sets. It cannot be 0, because SQLite reports 0
// for a database that never set a version, and CheckSchema uses that to recognise a fresh file.
constexpr int kSchemaVersion = 1;

// The value column has no declared type so that SQLite keeps each value's own storage class
// (a text "12" stays a text). Table and version go in one transaction: a game killed between
// the two would otherwise leave a table with version 0, which the next start takes for a
// file that is not ours.
constexpr const char* kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value NOT NULL) WITHOUT ROWID;"
    "PRAGMA user_version = 1;"
    "COMMIT;";

struct StatementDeleter {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Returns null when the SQL does not compile; the reason then stays on the connection for
// sqlite3_errmsg, so read it before making another call on db.
Statement Prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) return nullptr;
  return Statement(raw);
}

bool IsBrokenFile(sqlite3* db) {
  // The mask reduces an extended result code to its primary one: SQLITE_CORRUPT_VTAB, 267, becomes
  // 11, which is SQLITE_CORRUPT.
  int code = sqlite3_errcode(db) & 0xff;
  return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

std::string ColumnText(sqlite3_stmt* s, int column) {
  // The text is fetched before its byte count because fetching may convert the value and change
  // its length. Using the count rather than a terminator keeps texts with embedded zero bytes
  // whole; a NULL column gives an empty string.
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(s, column))) : std::string();
}

std::string UtcStamp() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
  std::filesystem::path out = file;
  out += std::string(suffix);
  return out;
}

// The file as an SQLite URI: the characters that a URI gives a meaning to are escaped.
std::string UriOf(const std::filesystem::path& file, const char* query) {
  // Without escaping, a folder named "a?b" would end the path at "a" and turn the rest into query
  // parameters; it is written as "a%3Fb". The percent sign itself is escaped because SQLite
  // decodes such sequences.
  std::string uri = "file:";
  for (char c : file.string()) {
    if (c == '%' || c == '?' || c == '#') {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
      uri += escaped;
    } else {
      uri += c;
    }
  }
  return uri + "?" + query;
}

const char* KindName(int kind) {
  switch (kind) {
    case kKindInt:
      return "int";
    case kKindFloat:
      return "float";
    case kKindText:
      return "text";
    default:
      return "value";
  }
}

}  // namespace

KeyValueStore::KeyValueStore(const std::filesystem::path& folder) { Open(folder); }

// Does not save: changes made since the last successful Save are dropped with the object.
KeyValueStore::~KeyValueStore() { CloseHandle(); }

KeyValueStore& KeyValueStore::Current() {
  static KeyValueStore store;
  return store;
}

// Unsaved changes of the previous file are gone once this starts, so call Save first when they
// matter. Returning true means that the values were read, not that they can be written.
bool KeyValueStore::Open(const std::filesystem::path& folder) {
  Close();
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  file_ = folder / fileName;
  std::string reason;
  OpenResult result = ec ? OpenResult::Failed : TryOpen(reason);
  if (ec) reason = "cannot create the folder: " + ec.message();
  if (result == OpenResult::Broken) {
    MoveAside(reason);
    // MoveAside empties file_ when the rename fails. The second attempt is then skipped, since it
    // would open the same broken file again, and the result stays Broken, which also skips the
    // read-only fallback.
    if (!file_.empty()) result = TryOpen(reason);
  }
  if (result == OpenResult::Ok) return true;
  std::error_code exists;
  if (result == OpenResult::Failed && !file_.empty() && std::filesystem::is_regular_file(file_, exists)) {
    // Readable but not writable (a read-only folder or disk): the progress is read all the same.
    std::string why = reason;
    // The reason was copied to why because this call overwrites it with its own failures.
    if (TryOpenReadOnly(reason) == OpenResult::Ok) {
      Log::Warning("the store " + file_.string() + " cannot be written (" + why +
                   "); saved progress is read, but nothing is saved in this run");
      return true;
    }
  }
  if (!file_.empty())
    Log::Error("cannot open the store " + file_.string() + " (" + reason + "); progress is kept in memory only");
  // From here the store is in memory only: without a handle, Save returns false while gets and
  // sets go on working. Values from a load that stopped halfway are cleared too.
  CloseHandle();
  values_.clear();
  file_.clear();
  return false;
}

// Takes effect at once on an open connection; otherwise the next TryOpen applies it.
void KeyValueStore::SetBusyTimeout(std::chrono::milliseconds timeout) {
  busyTimeout_ = timeout;
  if (db_) sqlite3_busy_timeout(db_, static_cast<int>(busyTimeout_.count()));
}

void KeyValueStore::Close() {
  CloseHandle();
  readOnly_ = false;
  values_.clear();
  dirty_.clear();
  clearAll_ = false;
  file_.clear();
}

void KeyValueStore::CloseHandle() {
  // Unlike sqlite3_close, this variant does not refuse while statements are unfinalized; it defers
  // the release until the last one is gone.
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

// Makes one read-write attempt on file_. Broken means that the content is unusable and the file
// may be moved aside; Failed means that the file could not be used for another reason and must
// stay where it is. After a later failure db_ remains open, and the caller closes it.
KeyValueStore::OpenResult KeyValueStore::TryOpen(std::string& reason) {
  values_.clear();
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  // SQLite normally hands back a connection even when opening fails. It carries the error message
  // and still has to be closed; a null one means that there was no memory for it.
  if (sqlite3_open_v2(file_.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    reason = db_ ? sqlite3_errmsg(db_) : "out of memory";
    CloseHandle();
    return OpenResult::Failed;
  }
  // Another running copy of the game may hold the write lock for a moment.
  sqlite3_busy_timeout(db_, static_cast<int>(busyTimeout_.count()));
  // Read-only checks first: a file that is not ours is moved aside exactly as it was found.
  Statement check = Prepare(db_, "PRAGMA quick_check");
  // Opening alone does not read the file, so one that is not a database is first noticed here, as
  // SQLITE_NOTADB.
  if (!check || sqlite3_step(check.get()) != SQLITE_ROW) return ErrorResult(reason);
  if (std::string verdict = ColumnText(check.get(), 0); verdict != "ok") {
    reason = "damaged: " + verdict;
    return OpenResult::Broken;
  }
  // The check has returned a row but has not finished, so it still counts as a running read.
  // Finalizing it lets the journal mode change below, which SQLite refuses while another statement
  // is active.
  check.reset();
  bool fresh = false;
  if (OpenResult schema = CheckSchema(fresh, reason); schema != OpenResult::Ok) return schema;
  std::string error;
  // These change the file, so they come after the checks. The WAL switch also has to stay outside
  // the transaction in kCreateSchema, because SQLite does not allow it inside one.
  if (!Exec("PRAGMA journal_mode = WAL", error) || !Exec("PRAGMA synchronous = FULL", error) ||
      (fresh && !Exec(kCreateSchema, error))) {
    reason = error;
    return IsBrokenFile(db_) ? OpenResult::Broken : OpenResult::Failed;
  }
  return LoadValues(reason);
}

KeyValueStore::OpenResult KeyValueStore::TryOpenReadOnly(std::string& reason) {
  // Read-only first; when even that needs to write (the write-ahead journal's index), the file is
  // read as it stands, which is all it holds once the game that wrote it has closed it.
  for (const char* query : {"mode=ro", "immutable=1"}) {
    // Releases the connection left by the failed read-write attempt or by the previous round of
    // this loop.
    CloseHandle();
    values_.clear();
    std::string uri = UriOf(file_, query);
    if (sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
      reason = db_ ? sqlite3_errmsg(db_) : "out of memory";
      continue;
    }
    bool fresh = false;
    Statement check = Prepare(db_, "PRAGMA quick_check");
    if (!check || sqlite3_step(check.get()) != SQLITE_ROW || ColumnText(check.get(), 0) != "ok") {
      reason = sqlite3_errmsg(db_);
      continue;
    }
    check.reset();
    // A fresh file is rejected because it has no prefs table and none can be created through a
    // read-only connection.
    if (CheckSchema(fresh, reason) != OpenResult::Ok || fresh || LoadValues(reason) != OpenResult::Ok) continue;
    // Makes Save return false before it touches the database; Close resets it.
    readOnly_ = true;
    return OpenResult::Ok;
  }
  CloseHandle();
  values_.clear();
  return OpenResult::Failed;
}

bool KeyValueStore::Exec(const char* sql, std::string& error) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  // SQLite allocates the message, so it is copied into error before being freed below; freeing a
  // null message is harmless.
  error = message ? message : sqlite3_errmsg(db_);
  sqlite3_free(message);
  return false;
}

// Call it right after the failing call: it reads the connection's latest error, which a further
// SQLite call may replace.
KeyValueStore::OpenResult KeyValueStore::ErrorResult(std::string& reason) const {
  reason = sqlite3_errmsg(db_);
  return IsBrokenFile(db_) ? OpenResult::Broken : OpenResult::Failed;
}

KeyValueStore::OpenResult KeyValueStore::CheckSchema(bool& fresh, std::string& reason) {
  Statement version = Prepare(db_, "PRAGMA user_version");
  // Any object at all (a view, an index) makes the file not a fresh one.
  Statement tables = Prepare(db_, "SELECT count(*) FROM sqlite_schema");
  if (!version || !tables || sqlite3_step(version.get()) != SQLITE_ROW || sqlite3_step(tables.get()) != SQLITE_ROW)
    return ErrorResult(reason);
  int schema = sqlite3_column_int(version.get(), 0);
  int tableCount = sqlite3_column_int(tables.get(), 0);
  // Both conditions are needed. Version 0 with one table in it is someone else's database, and it
  // is reported as Broken below instead of having our table added to it.
  fresh = schema == 0 && tableCount == 0;
  if (fresh) return OpenResult::Ok;
  if (schema != kSchemaVersion) {
    reason = "not a store of this game (schema version " + std::to_string(schema) + ")";
    return OpenResult::Broken;
  }
  // Compiling the query is enough to prove that prefs and its three columns exist; it is never
  // stepped.
  if (!Prepare(db_, "SELECT key, kind, value FROM prefs LIMIT 0")) {
    reason = std::string("wrong schema: ") + sqlite3_errmsg(db_);
    return OpenResult::Broken;
  }
  // A view (or anything else) named prefs reads, but every save into it would fail.
  Statement kind = Prepare(db_, "SELECT type FROM sqlite_schema WHERE name = 'prefs'");
  if (!kind || sqlite3_step(kind.get()) != SQLITE_ROW) return ErrorResult(reason);
  if (std::string type = ColumnText(kind.get(), 0); type != "table") {
    reason = "wrong schema: prefs is a " + type + ", not a table";
    return OpenResult::Broken;
  }
  return OpenResult::Ok;
}

KeyValueStore::OpenResult KeyValueStore::LoadValues(std::string& reason) {
  Statement rows = Prepare(db_, "SELECT key, kind, value FROM prefs");
  // Starts as an error so that a query that failed to compile, and so never enters the loop, is
  // not taken for a completed read.
  int step = SQLITE_ERROR;
  while (rows && (step = sqlite3_step(rows.get())) == SQLITE_ROW) {
    sqlite3_stmt* s = rows.get();
    std::string key = ColumnText(s, 0);
    int kind = sqlite3_column_int(s, 1);
    // The storage class is read before the value, because SQLite leaves it undefined once a column
    // access has converted the value.
    int type = sqlite3_column_type(s, 2);
    sqlite3_int64 asInt = sqlite3_column_int64(s, 2);
    bool numeric = type == SQLITE_INTEGER || type == SQLITE_FLOAT;
    // The stored kind and the storage class must agree, and an int must fit 32 bits: 3000000000 is
    // above 2147483647, so it is logged and skipped. A skipped row stays in the file until its key
    // is set again or DeleteAll is saved.
    if (kind == kKindInt && type == SQLITE_INTEGER && asInt >= std::numeric_limits<int>::min() &&
        asInt <= std::numeric_limits<int>::max())
      values_.emplace(key, static_cast<int>(asInt));
    else if (kind == kKindFloat && numeric)
      values_.emplace(key, static_cast<float>(sqlite3_column_double(s, 2)));
    else if (kind == kKindText && type == SQLITE_TEXT)
      values_.emplace(key, ColumnText(s, 2));
    else
      Log::Warning(file_.string() + ": key \"" + key + "\" does not hold a valid " + KindName(kind) +
                   "; it reads as its default");
  }
  return step == SQLITE_DONE ? OpenResult::Ok : ErrorResult(reason);
}

// Renames the broken file so that its data is kept. The connection is closed first, and an empty
// file_ afterwards tells Open that the rename failed.
void KeyValueStore::MoveAside(const std::string& reason) {
  CloseHandle();
  std::filesystem::path target = WithSuffix(file_, ".broken-" + UtcStamp());
  // A POSIX rename replaces an existing target, so a second broken file within the same second
  // gets "-2", then "-3", instead of overwriting the first.
  for (int n = 2; std::filesystem::exists(target); ++n)
    target = WithSuffix(file_, ".broken-" + UtcStamp() + "-" + std::to_string(n));
  std::error_code ec;
  std::filesystem::rename(file_, target, ec);
  if (ec) {
    Log::Error("the store " + file_.string() + " cannot be read (" + reason + ") and cannot be moved aside (" +
               ec.message() + "); it is left untouched and progress is kept in memory only");
    file_.clear();
    return;
  }
  // The journal files belong to the broken file: a stale journal must never meet the fresh store.
  for (const char* journal : {"-wal", "-shm"}) {
    // The suffix goes after the new name, which is where SQLite looks for the journal of the moved
    // database, so the set can still be opened together.
    std::filesystem::path from = WithSuffix(file_, journal);
    if (std::filesystem::exists(from, ec)) std::filesystem::rename(from, WithSuffix(target, journal), ec);
  }
  Log::Warning("the store " + file_.string() + " cannot be read (" + reason + "); it was moved aside to " +
               target.string() + " and a fresh store was started");
}

template <class T>
T KeyValueStore::Get(std::string_view key, T defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  // Gives null when the key holds another type, so nothing is converted: an int 5 read through
  // GetFloat returns the default, not 5.0.
  const T* value = std::get_if<T>(&it->second);
  return value ? *value : defaultValue;
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const { return Get<int>(key, defaultValue); }

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const { return Get<float>(key, defaultValue); }

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
  return Get<std::string>(key, std::string(defaultValue));
}

// Replaces the old value together with its type. The key is marked even when the value is the same
// as before, so the next Save writes it again.
void KeyValueStore::Put(std::string_view key, Value value) {
  auto it = values_.find(key);
  if (it == values_.end())
    values_.emplace(std::string(key), std::move(value));
  else
    it->second = std::move(value);
  dirty_.emplace(key);
}

void KeyValueStore::SetInt(std::string_view key, int value) { Put(key, value); }

void KeyValueStore::SetFloat(std::string_view key, float value) {
  // SQLite stores a bound NaN as NULL, which the NOT NULL value column rejects. A single NaN would
  // therefore make the whole transaction fail, and again on each retry.
  if (std::isnan(value)) {
    Log::Warning("the store refuses NaN for key \"" + std::string(key) + "\"; the key keeps its value");
    return;
  }
  Put(key, value);
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }

bool KeyValueStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

// A key that is in dirty_ but not in values_ is how WriteChanges recognises a deletion. Deleting
// an absent key marks nothing.
void KeyValueStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_.emplace(key);
}

// Deleting the whole table covers the pending changes, so they are forgotten. Keys set afterwards
// enter dirty_ again and are written after the delete.
void KeyValueStore::DeleteAll() {
  values_.clear();
  dirty_.clear();
  clearAll_ = true;
}

nlohmann::json KeyValueStore::Values() const {
  nlohmann::json out = nlohmann::json::object();
  // An entry, not its structured bindings, is captured: clang before 16 cannot capture those.
  for (auto& entry : values_) std::visit([&out, &entry](auto& v) { out[entry.first] = v; }, entry.second);
  return out;
}

void KeyValueStore::UseValues(const nlohmann::json& values) {
  // Comes before the type check, so JSON that is not an object leaves the store empty.
  Close();
  if (!values.is_object()) return;
  for (auto& [key, value] : values.items()) {
    // The values bypass Put, so nothing counts as unsaved. An integer such as 3000000000 fits none
    // of the branches and is left out rather than becoming a float.
    if (value.is_number_integer() && value.get<long long>() >= std::numeric_limits<int>::min() &&
        value.get<long long>() <= std::numeric_limits<int>::max())
      values_.emplace(key, value.get<int>());
    else if (value.is_number_float())
      values_.emplace(key, value.get<float>());
    else if (value.is_string())
      values_.emplace(key, value.get<std::string>());
  }
}

bool KeyValueStore::Save() {
  // Tested before looking for changes: a store that cannot write reports false even when there is
  // nothing to save.
  if (!db_ || readOnly_) return false;
  if (!HasUnsavedChanges()) return true;
  std::string error;
  // Takes the write lock at the start, so a lock held by another process shows up here, after the
  // busy timeout, and not halfway through the changes.
  if (!Exec("BEGIN IMMEDIATE", error)) {
    Log::Error("cannot save the store " + file_.string() + ": " + error);
    return false;
  }
  if (!WriteChanges(error) || !Exec("COMMIT", error)) {
    std::string ignored;
    // Ends the transaction so that the next Save can begin one. Its own error is kept apart so
    // that the log shows the original failure.
    Exec("ROLLBACK", ignored);
    Log::Error("cannot save the store " + file_.string() + ": " + error + "; the changes are kept for the next save");
    return false;
  }
  dirty_.clear();
  clearAll_ = false;
  return true;
}

// Must run inside the transaction that Save opens. The table is emptied before any key is written:
// after DeleteAll and SetInt("a", 1), the file ends up with only "a".
bool KeyValueStore::WriteChanges(std::string& error) {
  if (clearAll_ && !Exec("DELETE FROM prefs", error)) return false;
  Statement upsert = Prepare(db_, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)");
  Statement remove = Prepare(db_, "DELETE FROM prefs WHERE key = ?1");
  if (!upsert || !remove) {
    error = sqlite3_errmsg(db_);
    return false;
  }
  for (const std::string& key : dirty_) {
    auto it = values_.find(key);
    sqlite3_stmt* s = it == values_.end() ? remove.get() : upsert.get();
    // Both statements are reused for many keys, and SQLite refuses to bind to one that has been
    // stepped and not reset.
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (it != values_.end()) {
      // The variant index is the stored kind, int 0, float 1, text 2, so reordering the
      // alternatives of Value would make existing files read wrongly.
      sqlite3_bind_int(s, 2, static_cast<int>(it->second.index()));
      // A float is widened to double without loss, so narrowing it on load gives back the same
      // float.
      std::visit(
          [s](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, int>)
              sqlite3_bind_int(s, 3, v);
            else if constexpr (std::is_same_v<V, float>)
              sqlite3_bind_double(s, 3, static_cast<double>(v));
            else
              sqlite3_bind_text(s, 3, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
          },
          it->second);
    }
    if (sqlite3_step(s) != SQLITE_DONE) {
      error = sqlite3_errmsg(db_);
      return false;
    }
  }
  return true;
}
