/*
 * Tests the key-value store against real SQLite files: what survives a reopen, how damaged or
 * foreign files are set aside, and what happens when saving is impossible. Tests usually fill a
 * store, save and close it, perhaps change the file or folder from outside, then open a second
 * store on the same folder. The fixture gives each test its own folder and an emptied log, since
 * many results are judged by log lines as well as by values. Taking the log empties it, so a later
 * check sees new lines only.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;

class KeyValueStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Many tests provoke warnings on purpose; they are read from the log, not from the terminal.
    Log::SetEchoToStderr(false);
    Log::TakeRecent();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    // Names of parameterised tests contain slashes, which would turn the one folder name into
    // several nested folders.
    for (char& c : name)
      if (c == '/') c = '_';
    dir = fs::temp_directory_path() / ("holeshot-store-" + std::to_string(getpid()) + "-" + name);
    // Removes leftovers but does not make the folder: most tests leave that to the store's own
    // opening.
    fs::remove_all(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  fs::path File() const { return dir / KeyValueStore::fileName; }

  // Runs SQL on the store file from outside the game, as a hand edit or another program would.
  void ExecOutside(const std::string& sql) {
    // SQLite creates a missing file but not a missing folder.
    fs::create_directories(dir);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // The message is copied and the database closed before the final assert, because a failed
    // ASSERT leaves the function at once.
    std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
  }

  std::vector<fs::path> BrokenFiles() const {
    std::vector<fs::path> out;
    // Journal files that move along with a set-aside database are skipped, so one broken store
    // counts as one.
    for (auto& e : fs::directory_iterator(dir))
      if (e.path().filename().string().starts_with("prefs.sqlite.broken-") && !e.path().string().ends_with("-wal") &&
          !e.path().string().ends_with("-shm"))
        out.push_back(e.path());
    return out;
  }

  static std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  // Both texts must stand in the same line; two lines with one each do not count.
  static bool LogMentions(const std::vector<std::string>& lines, const std::string& a, const std::string& b) {
    for (auto& l : lines)
      if (l.find(a) != std::string::npos && l.find(b) != std::string::npos) return true;
    return false;
  }

  fs::path dir;
};

TEST_F(KeyValueStoreTest, SavedValuesSurviveClosingAndReopening) {
  // The length is given because a plain literal would end at the NUL; the store has to keep all 3
  // bytes.
  const std::string textWithNul("a\0b", 3);
  // Would end the SQL string early if the key were pasted into a statement instead of being bound
  // as a value.
  const std::string hostileKey = "x'); DROP TABLE prefs; --";
  {
    KeyValueStore store(dir);
    ASSERT_TRUE(store.isOpen());
    store.SetInt("min", std::numeric_limits<int>::min());
    store.SetInt("max", std::numeric_limits<int>::max());
    store.SetFloat("tenth", 0.1f);
    store.SetFloat("infinite", std::numeric_limits<float>::infinity());
    store.SetString("russian", "Уровень: {0}\n");
    store.SetString("empty", "");
    store.SetString("nul", textWithNul);
    // Text made of digits must come back as a string, not turn into an int on its way through the
    // file.
    store.SetString("numberAsText", "12");
    store.SetInt(hostileKey, 7);
    EXPECT_TRUE(store.Save());
  }
  // The first store ended with the block above, so these values can come only from the file.
  KeyValueStore store(dir);
  EXPECT_EQ(store.GetInt("min"), std::numeric_limits<int>::min());
  EXPECT_EQ(store.GetInt("max"), std::numeric_limits<int>::max());
  EXPECT_EQ(store.GetFloat("tenth"), 0.1f);
  EXPECT_EQ(store.GetFloat("infinite"), std::numeric_limits<float>::infinity());
  EXPECT_EQ(store.GetString("russian"), "Уровень: {0}\n");
  // An empty string is a stored value: the key exists and the caller's default is not used.
  EXPECT_TRUE(store.HasKey("empty"));
  EXPECT_EQ(store.GetString("empty", "default"), "");
  EXPECT_EQ(store.GetString("nul"), textWithNul);
  EXPECT_EQ(store.GetString("numberAsText"), "12");
  EXPECT_EQ(store.GetInt(hostileKey), 7);
  EXPECT_TRUE(Log::TakeRecent().empty());
}

TEST_F(KeyValueStoreTest, ChangesAfterTheLastSaveAreNotWritten) {
  {
    KeyValueStore store(dir);
    store.SetInt("saved", 1);
    store.SetInt("overwritten", 1);
    ASSERT_TRUE(store.Save());
    // One new key and one changed key, both after the save: closing the store must neither add the
    // first nor update the second.
    store.SetInt("unsaved", 2);
    store.SetInt("overwritten", 2);
    EXPECT_TRUE(store.HasUnsavedChanges());
  }
  KeyValueStore store(dir);
  EXPECT_EQ(store.GetInt("saved"), 1);
  EXPECT_EQ(store.GetInt("overwritten"), 1);
  EXPECT_FALSE(store.HasKey("unsaved"));
}

TEST_F(KeyValueStoreTest, KeysAreTyped) {
  // Never opened: setting and reading work in memory without a file.
  KeyValueStore store;
  store.SetInt("i", 3);
  store.SetFloat("f", 2.5f);
  store.SetString("s", "4");
  EXPECT_EQ(store.GetFloat("i", -1.f), -1.f) << "an int key read as a float gives the default";
  EXPECT_EQ(store.GetString("i", "d"), "d");
  EXPECT_EQ(store.GetInt("f", -1), -1);
  EXPECT_EQ(store.GetInt("s", -1), -1);
  EXPECT_EQ(store.GetInt("absent", 9), 9);
  store.SetFloat("i", 1.5f);  // a set replaces the key's type too
  EXPECT_EQ(store.GetFloat("i"), 1.5f);
  EXPECT_EQ(store.GetInt("i", -1), -1);
}

TEST_F(KeyValueStoreTest, NanIsRefusedAndDoesNotBlockSaving) {
  KeyValueStore store(dir);
  store.SetFloat("volume", 0.5f);
  // SQLite stores a NaN as NULL, so it could not be read back as a float. The set is dropped, the
  // earlier 0.5 stays and the save still succeeds.
  store.SetFloat("volume", std::nanf(""));
  EXPECT_EQ(store.GetFloat("volume"), 0.5f);
  EXPECT_TRUE(LogMentions(Log::TakeRecent(), "NaN", "volume"));
  EXPECT_TRUE(store.Save());
}

TEST_F(KeyValueStoreTest, DeletionsAreSavedLikeSets) {
  {
    KeyValueStore store(dir);
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    ASSERT_TRUE(store.Save());
    // The key is already in the file, so the deletion has to reach it too; the next block proves
    // that with a new store.
    store.DeleteKey("a");
    EXPECT_FALSE(store.HasKey("a"));
    ASSERT_TRUE(store.Save());
  }
  {
    KeyValueStore store(dir);
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("b"), 2);
    store.DeleteAll();
    // If the save applied the clear after the sets, c would be lost along with b.
    store.SetInt("c", 3);  // set after the clear, in the same save
    ASSERT_TRUE(store.Save());
  }
  KeyValueStore store(dir);
  EXPECT_FALSE(store.HasKey("b"));
  EXPECT_EQ(store.GetInt("c"), 3);
}

TEST_F(KeyValueStoreTest, TheFileUsesAWriteAheadJournal) {
  KeyValueStore store(dir);
  store.SetInt("a", 1);
  ASSERT_TRUE(store.Save());
  // A second connection asks the file itself: write-ahead mode is recorded in the database, so a
  // new connection reports it without having set it.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
  sqlite3_stmt* s = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &s, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "wal");
  sqlite3_finalize(s);
  sqlite3_close(db);
}

// A case gives either bytes or sql and leaves the other null; the test looks at bytes first.
struct BrokenCase {
  const char* name;
  const char* bytes;  // raw file contents, or null
  const char* sql;    // SQL run on a new database, or null
};

class BrokenStoreTest : public KeyValueStoreTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenStoreTest, IsMovedAsideAndAFreshStoreStarts) {
  const BrokenCase& c = GetParam();
  if (c.bytes) {
    fs::create_directories(dir);
    std::ofstream(File(), std::ios::binary) << c.bytes;
  } else {
    ExecOutside(c.sql);
  }
  // Taken before the store touches the file, to prove later that the moved copy is unchanged byte
  // for byte.
  const std::string before = ReadAll(File());

  KeyValueStore store;
  EXPECT_TRUE(store.Open(dir));
  EXPECT_TRUE(store.isOpen());
  // Two of the cases offer a row with key a through a view; none of it may leak into the fresh
  // store.
  EXPECT_FALSE(store.HasKey("a"));

  auto broken = BrokenFiles();
  ASSERT_EQ(broken.size(), 1u);
  EXPECT_TRUE(ReadAll(broken[0]) == before) << "the unreadable file is kept as it was";
  EXPECT_TRUE(LogMentions(Log::TakeRecent(), File().string(), broken[0].string()));

  store.SetInt("a", 5);
  ASSERT_TRUE(store.Save());
  store.Close();
  // The new file must pass the checks that the old one failed: the value is read back and no
  // second broken file appears.
  KeyValueStore reopened(dir);
  EXPECT_EQ(reopened.GetInt("a"), 5);
  EXPECT_EQ(BrokenFiles().size(), 1u);
}

// The cases break one condition at a time where they can: WrongColumns has the version 1 but not
// the columns, UnknownVersion the columns but version 7. The 15 bytes of TruncatedHeader are
// shorter than SQLite's 100-byte header.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenStoreTest,
    ::testing::Values(
        BrokenCase{"NotADatabase", "this is not a database, just some words of text in a file", nullptr},
        BrokenCase{"TruncatedHeader", "SQLite format 3", nullptr},
        BrokenCase{"ForeignTables", nullptr, "CREATE TABLE scores (name TEXT, points INTEGER);"},
        BrokenCase{"WrongColumns", nullptr, "CREATE TABLE prefs (a, b); PRAGMA user_version = 1;"},
        BrokenCase{"UnknownVersion", nullptr,
                   "CREATE TABLE prefs (key TEXT PRIMARY KEY, kind INTEGER, value); PRAGMA user_version = 7;"},
        // A view reads like the table, but every save into it fails.
        BrokenCase{"PrefsIsAView", nullptr,
                   "CREATE TABLE data (key TEXT, kind INTEGER, value); INSERT INTO data VALUES ('a', 0, 3);"
                   "CREATE VIEW prefs AS SELECT key, kind, value FROM data; PRAGMA user_version = 1;"},
        BrokenCase{"OnlyAView", nullptr, "CREATE VIEW prefs AS SELECT 'a' AS key, 0 AS kind, 3 AS value;"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyValueStoreTest, DamagedPagesAreFoundAndTheFileMovedAside) {
  {
    KeyValueStore store(dir);
    // 200 values of 40 bytes are 8000 bytes before keys and overhead, enough to push the file past
    // the 8192 bytes needed below.
    for (int i = 0; i < 200; ++i) store.SetString("key" + std::to_string(i), std::string(40, 'v'));
    ASSERT_TRUE(store.Save());
  }
  std::string bytes = ReadAll(File());
  ASSERT_GT(bytes.size(), 8192u);
  // The first 4096 bytes, with the database header, stay intact, so the file still looks like a
  // database and the damage shows only when its later content is examined.
  for (std::size_t i = 4096; i < 8192; ++i) bytes[i] = static_cast<char>(0xA5);
  std::ofstream(File(), std::ios::binary | std::ios::trunc) << bytes;

  KeyValueStore store(dir);
  EXPECT_TRUE(store.isOpen());
  EXPECT_FALSE(store.HasKey("key0"));
  ASSERT_EQ(BrokenFiles().size(), 1u);
  EXPECT_TRUE(ReadAll(BrokenFiles()[0]) == bytes);
  EXPECT_TRUE(LogMentions(Log::TakeRecent(), "moved aside", File().string()));
}

TEST_F(KeyValueStoreTest, ARowEditedIntoTheWrongTypeReadsItsDefault) {
  {
    KeyValueStore store(dir);
    store.SetInt("level", 4);
    store.SetInt("fails", 2);
    ASSERT_TRUE(store.Save());
  }
  // The row keeps its kind but now holds text where an int belongs. Only this key falls back to
  // its default; fails, in the same table, still reads 2.
  ExecOutside("UPDATE prefs SET value = 'lots' WHERE key = 'level'");
  KeyValueStore store(dir);
  EXPECT_EQ(store.GetInt("level", -1), -1);
  EXPECT_EQ(store.GetInt("fails"), 2);
  EXPECT_TRUE(LogMentions(Log::TakeRecent(), "level", File().string()));
  EXPECT_TRUE(BrokenFiles().empty()) << "one bad value is no reason to set the whole file aside";
}

TEST_F(KeyValueStoreTest, AFailedSaveSaysSoAndKeepsTheChangesForTheNextOne) {
  KeyValueStore store(dir);
  store.SetBusyTimeout(std::chrono::milliseconds(20));  // the lock is not going away: no need to wait long
  store.SetInt("level", 3);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
  // Holds the write lock from a second connection, so the store's save must wait for its timeout
  // and then give up.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_FALSE(store.Save()) << "another program holds the file";
  EXPECT_TRUE(LogMentions(Log::TakeRecent(), "cannot save", File().string()));
  EXPECT_TRUE(store.HasUnsavedChanges());
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // No value is set again here: the 3 read at the end can come only from the change that the
  // failed save kept.
  EXPECT_TRUE(store.Save());
  store.Close();
  EXPECT_EQ(KeyValueStore(dir).GetInt("level"), 3);
}

// A folder the game cannot write in (a read-only disk, another user's folder): the progress is read.
class ReadOnlyFolderTest : public KeyValueStoreTest, public ::testing::WithParamInterface<bool> {
 protected:
  void TearDown() override {
    // Files cannot be deleted from a folder without write permission, so it is restored first. The
    // error code keeps a missing folder, as after a skipped test, from throwing.
    std::error_code ec;
    fs::permissions(dir, fs::perms::owner_all, ec);
    KeyValueStoreTest::TearDown();
  }
  // The folder's journal files cannot be made: by the folder's permissions, or (for root, who may
  // write anywhere) by folders standing where the journal's files would go.
  void LockFolder() {
    if (GetParam()) {
      // SQLite cannot open a folder as its journal file, and this stops root as well.
      fs::create_directories(File().string() + "-wal");
      fs::create_directories(File().string() + "-shm");
    } else {
      // Read and search rights remain, so the database can be found and opened, but no new file
      // can be made beside it.
      fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    }
  }
};

TEST_P(ReadOnlyFolderTest, SavedProgressIsReadAndNothingIsSaved) {
  // Only the permission case is skipped for root; the blocked journal still works there.
  if (!GetParam() && geteuid() == 0) GTEST_SKIP() << "root writes in any folder";
  {
    KeyValueStore store(dir);
    store.SetInt("levelReached", 7);
    store.SetString("name", "Ann");
    ASSERT_TRUE(store.Save());
  }
  LockFolder();
  KeyValueStore store;
  EXPECT_TRUE(store.Open(dir));
  EXPECT_TRUE(store.readOnly());
  EXPECT_EQ(store.GetInt("levelReached"), 7);
  EXPECT_EQ(store.GetString("name"), "Ann");
  // Taking the log here also empties it, so the check after the failed save shows that the notice
  // is not repeated.
  EXPECT_TRUE(LogMentions(Log::TakeRecent(), File().string(), "nothing is saved in this run"));
  store.SetInt("levelReached", 8);
  EXPECT_FALSE(store.Save());
  EXPECT_TRUE(Log::TakeRecent().empty()) << "said once, at the start";
  store.Close();
  fs::permissions(dir, fs::perms::owner_all);
  fs::remove(File().string() + "-wal");
  fs::remove(File().string() + "-shm");
  EXPECT_TRUE(BrokenFiles().empty());
  EXPECT_EQ(KeyValueStore(dir).GetInt("levelReached"), 7);
}

INSTANTIATE_TEST_SUITE_P(Folders, ReadOnlyFolderTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "JournalBlocked" : "ReadOnlyPermissions"; });

TEST_F(KeyValueStoreTest, AnUnusableFolderKeepsTheStoreInMemory) {
  fs::create_directories(dir);
  // A plain file takes the place of the store folder, so no database can be made below it.
  std::ofstream(dir / "blocker") << "a file where the folder should be";
  KeyValueStore store;
  EXPECT_FALSE(store.Open(dir / "blocker"));
  EXPECT_FALSE(store.isOpen());
  EXPECT_TRUE(LogMentions(Log::TakeRecent(), "blocker", "memory only"));
  store.SetInt("a", 1);
  EXPECT_EQ(store.GetInt("a"), 1);
  EXPECT_FALSE(store.Save()) << "nothing was written, so the save does not report success";
  // The file in the way is neither replaced nor changed.
  EXPECT_EQ(ReadAll(dir / "blocker"), "a file where the folder should be");
}

}  // namespace
