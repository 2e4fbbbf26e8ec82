/*
 * Drives the saved-settings facade through simulated application starts and checks when a stored
 * value is believed. A set through the facade puts the value in the store and its checksum in an
 * index in memory; Save writes that index out, and LoadIndexDict brings it back in the next run. A
 * value that does not match the index reads as the caller's default, while a run without a usable
 * index reads unchecked. Store, facade, log and device model are shared by the whole process, so
 * the fixture resets them around each test.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <locale>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/store/KeyValueStore.h"
#include "game/progress/Base64.h"
#include "game/progress/DeviceModel.h"
#include "game/progress/PlayerPrefsHook.h"
#include "game/progress/PrefsKeys.h"

namespace {

namespace fs = std::filesystem;

/// Runs of the game over one data folder: each NextRun reopens the store from its file and
/// starts with a fresh index, as a new start of the application does.
class PlayerPrefsHookTest : public ::testing::Test {
 protected:
  // The folder and model name must be set before NextRun, which opens that folder and loads an
  // index whose checksums depend on the model.
  void SetUp() override {
    Log::SetEchoToStderr(false);
    // Drops lines left by earlier tests, since some tests here assert on what was logged.
    Log::TakeRecent();
    dir = fs::temp_directory_path() / ("holeshot-prefs-" + std::to_string(getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    DeviceModel::Override("Test Model 1");
    NextRun();
  }
  void TearDown() override {
    KeyValueStore::Current().Close();
    PlayerPrefsHook::ResetForNewRun();
    DeviceModel::ClearOverride();
    fs::remove_all(dir);
  }

  // The reset must come before the load: a load in a run that already has its index keeps the
  // entries in memory. A failed ASSERT leaves this helper but not the test that called it.
  void NextRun() {
    ASSERT_TRUE(KeyValueStore::Current().Open(dir));
    PlayerPrefsHook::ResetForNewRun();
    PlayerPrefsHook::LoadIndexDict();
  }

  // Edits the database file over a separate SQLite connection, so neither the store nor the index
  // learns of the change. The caller closes the store first and reopens it with NextRun.
  void EditByHand(const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / KeyValueStore::fileName).c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    // An UPDATE whose key matches no row still returns SQLITE_OK; the count of changed rows
    // catches a mistyped key.
    EXPECT_EQ(sqlite3_changes(db), 1);
    sqlite3_close(db);
  }

  fs::path dir;
};

TEST_F(PlayerPrefsHookTest, FirstRunReadsUncheckedAndTheNextRunChecks) {
  // The folder is new, so there is no index to load and the check is off for this run.
  EXPECT_FALSE(PlayerPrefsHook::prefsInitalazed);
  EXPECT_EQ(PlayerPrefsHook::GetInt(PrefsKeys::Language, PrefsKeys::LanguageDefault), -1);
  // Written past the facade: without an index nothing is checked.
  KeyValueStore::Current().SetInt(PrefsKeys::levelReached, 3);
  EXPECT_EQ(PlayerPrefsHook::GetInt(PrefsKeys::levelReached, 0), 3);
  PlayerPrefsHook::SetInt(PrefsKeys::GameOverFails, 2);
  PlayerPrefsHook::Save();

  NextRun();
  EXPECT_TRUE(PlayerPrefsHook::prefsInitalazed);
  EXPECT_EQ(PlayerPrefsHook::GetInt(PrefsKeys::GameOverFails, 0), 2);
  // The store still holds 3, but the index saved by the first run has no entry for the key, so the
  // default comes back, and without a log line.
  EXPECT_EQ(PlayerPrefsHook::GetInt(PrefsKeys::levelReached, 0), 0) << "never written through the facade";
  EXPECT_TRUE(Log::TakeRecent().empty());
}

TEST_F(PlayerPrefsHookTest, KeysSetAfterTheLastSaveReadTheirDefaultsNextRun) {
  PlayerPrefsHook::SetInt(PrefsKeys::levelReached, 5);
  PlayerPrefsHook::Save();
  PlayerPrefsHook::SetString(PrefsKeys::LevelScores, "Ann,50.\n");
  PlayerPrefsHook::SetInt(PrefsKeys::levelReached, 6);
  // Saves the store directly. The facade's Save would also write the new index and make both late
  // sets valid.
  KeyValueStore::Current().Save();  // the store keeps the values, the saved index does not know them

  NextRun();
  EXPECT_TRUE(KeyValueStore::Current().HasKey(PrefsKeys::LevelScores));
  EXPECT_EQ(PlayerPrefsHook::GetString(PrefsKeys::LevelScores, PrefsKeys::LevelScoresDefault), "Empty");
  // The saved index has the checksum of 5 while the store holds 6, so the read gives neither of
  // them but the default 0.
  EXPECT_EQ(PlayerPrefsHook::GetInt(PrefsKeys::levelReached, 0), 0);
}

TEST_F(PlayerPrefsHookTest, EveryKeySetBeforeTheLastSaveSurvives) {
  PlayerPrefsHook::SetInt(PrefsKeys::levelReached, 5);
  PlayerPrefsHook::Save();
  // These sets follow a first Save, so the second Save must write an index with the old key as
  // well as the new ones.
  PlayerPrefsHook::SetFloat(PrefsKeys::MusicVolume, 0.3f);
  PlayerPrefsHook::SetString(PrefsKeys::LevelScores, "Ann,50.\n");
  PlayerPrefsHook::Save();

  NextRun();
  EXPECT_EQ(PlayerPrefsHook::GetInt(PrefsKeys::levelReached, 0), 5);
  EXPECT_EQ(PlayerPrefsHook::GetFloat(PrefsKeys::MusicVolume, 0.5f), 0.3f);
  EXPECT_EQ(PlayerPrefsHook::GetString(PrefsKeys::LevelScores, "Empty"), "Ann,50.\n");
  // Nothing but Tooltips is set in this run; the entries loaded from the earlier index must be
  // written back with it.
  PlayerPrefsHook::SetInt(PrefsKeys::Tooltips, 0);
  PlayerPrefsHook::Save();

  NextRun();  // a run that sets one key keeps the others checked
  EXPECT_EQ(PlayerPrefsHook::GetInt(PrefsKeys::levelReached, 0), 5);
  EXPECT_EQ(PlayerPrefsHook::GetInt(PrefsKeys::Tooltips, 1), 0);
}

TEST_F(PlayerPrefsHookTest, ValuesEditedByHandReadTheirDefaults) {
  PlayerPrefsHook::SetInt(PrefsKeys::levelReached, 2);
  PlayerPrefsHook::SetFloat(PrefsKeys::SoundVolume, 0.25f);
  PlayerPrefsHook::SetString(PrefsKeys::LevelScores, "Ann,50.\n");
  PlayerPrefsHook::SetInt(PrefsKeys::GameOverFails, 4);
  PlayerPrefsHook::Save();
  // The store lets go of the file before another connection changes it.
  KeyValueStore::Current().Close();
  EditByHand("UPDATE prefs SET value = 30 WHERE key = 'levelReached'");
  EditByHand("UPDATE prefs SET value = 1.0 WHERE key = 'SoundVolume'");
  // The char(10) adds the line feed, so the edited text keeps the form of a real score list and is
  // refused for its checksum, not its shape.
  EditByHand("UPDATE prefs SET value = 'Me,99999.' || char(10) WHERE key = 'LevelScores'");

  NextRun();
  EXPECT_EQ(PlayerPrefsHook::GetInt(PrefsKeys::levelReached, 0), 0);
  EXPECT_EQ(PlayerPrefsHook::GetFloat(PrefsKeys::SoundVolume, 1.f), 1.f);
  // The edited value is 1.0, the same as the default in the read above; asking again with 0.7
  // shows that the caller's default is what comes back.
  EXPECT_EQ(PlayerPrefsHook::GetFloat(PrefsKeys::SoundVolume, 0.7f), 0.7f);
  EXPECT_EQ(PlayerPrefsHook::GetString(PrefsKeys::LevelScores, "Empty"), "Empty");
  EXPECT_EQ(PlayerPrefsHook::GetInt(PrefsKeys::GameOverFails, 0), 4) << "untouched values still pass";
  EXPECT_EQ(KeyValueStore::Current().GetInt(PrefsKeys::levelReached), 30) << "a failed value is not deleted";
  PlayerPrefsHook::SetInt(PrefsKeys::levelReached, 1);
  EXPECT_EQ(PlayerPrefsHook::GetInt(PrefsKeys::levelReached, 0), 1) << "and is overwritten by the next set";
}

TEST_F(PlayerPrefsHookTest, ValuesFromADeviceOfAnotherModelReadTheirDefaults) {
  PlayerPrefsHook::SetInt(PrefsKeys::levelReached, 9);
  PlayerPrefsHook::Save();
  // The stored 9 and its index stay as they were. Changing the model alone makes the checksum
  // differ, so the model must be part of what is summed.
  DeviceModel::Override("Test Model 2");
  NextRun();
  EXPECT_EQ(PlayerPrefsHook::GetInt(PrefsKeys::levelReached, 0), 0);
}

TEST_F(PlayerPrefsHookTest, AnIndexThatCannotBeUsedSwitchesTheCheckOff) {
  // The flag tells whether loading must log a line. The word Empty and an index without pairs pass
  // silently; text that is not Base64 and cut-off XML are reported.
  const std::pair<std::string, bool> indexes[] = {
      {"Empty", false},
      {Base64::Encode("<DictionaryClass><ListDict/></DictionaryClass>"), false},
      {"%%% not base64 %%%", true},
      {Base64::Encode("<DictionaryClass><ListDict><Pair key=\"a\"/>"), true},
  };
  for (const auto& [index, reported] : indexes) {
    // Written past the facade, so the 7 has no checksum and can be read back only while the check
    // is off.
    KeyValueStore::Current().SetString(PrefsKeys::IndexData, index);
    KeyValueStore::Current().SetInt(PrefsKeys::levelReached, 7);
    KeyValueStore::Current().Save();
    NextRun();
    EXPECT_FALSE(PlayerPrefsHook::prefsInitalazed) << index;
    EXPECT_EQ(PlayerPrefsHook::GetInt(PrefsKeys::levelReached, 0), 7) << index;
    // Taking the lines also empties the log, so each case sees just its own.
    auto lines = Log::TakeRecent();
    EXPECT_EQ(!lines.empty(), reported) << index;
    if (reported) {
      EXPECT_NE(lines[0].find("Index data"), std::string::npos) << lines[0];
    }
  }
}

TEST_F(PlayerPrefsHookTest, LoadingTheIndexTwiceInARunKeepsThisRunsSets) {
  PlayerPrefsHook::SetInt(PrefsKeys::levelReached, 3);
  PlayerPrefsHook::Save();
  NextRun();
  PlayerPrefsHook::SetInt(PrefsKeys::Tooltips, 0);
  // The Tooltips entry has not been saved yet. If a second load replaced the index with the stored
  // one, the entry would be lost and the read below would give 1.
  PlayerPrefsHook::LoadIndexDict();  // the next scene start
  EXPECT_EQ(PlayerPrefsHook::GetInt(PrefsKeys::Tooltips, 1), 0);
  EXPECT_EQ(PlayerPrefsHook::GetInt(PrefsKeys::levelReached, 0), 3);
}

struct FloatText {
  float value;
  const char* text;
};

/// A decimal comma, as some desktop locales have: the float text form must not follow it.
class CommaDecimals final : public std::numpunct<char> {
 protected:
  char do_decimal_point() const override { return ','; }
};

TEST_F(PlayerPrefsHookTest, FloatTextIsFixedAndRoundTrips) {
  // Nine significant digits are enough to restore any float, hence 0.100000001 for 0.1f. 16777217
  // is 2^24 + 1, which a float cannot hold, so the literal is already 16777216.
  const FloatText cases[] = {{0.5f, "0.5"},    {1.f, "1"}, {0.1f, "0.100000001"},   {-0.25f, "-0.25"},
                             {1e10f, "1e+10"}, {0.f, "0"}, {16777217.f, "16777216"}};
  // The locale owns the facet and deletes it. The loop uses EXPECT, not ASSERT, so that a failed
  // case still reaches the line that restores the previous locale.
  std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
  for (const FloatText& c : cases) {
    std::string text = PlayerPrefsHook::ValueText(c.value);
    EXPECT_EQ(text, c.text);
    // An unnamed locale leaves the C locale alone, so stof still expects a decimal point here.
    EXPECT_EQ(std::stof(text), c.value) << text;
  }
  std::locale::global(previous);
}

TEST_F(PlayerPrefsHookTest, TheScenarioRunnerReachesTheFacade) {
  const TypeInfo* type = TypeRegistry::Instance().Find("PlayerPrefsHook");
  ASSERT_NE(type, nullptr);
  const MethodInfo* set = type->FindStaticMethod("SetInt", 2);
  const MethodInfo* get = type->FindStaticMethod("GetInt", 2);
  ASSERT_TRUE(set && get);
  // Static methods take no object, hence the null first argument. The get returning 1 and not its
  // default -1 shows that both registered methods reach the same settings.
  set->invoke(nullptr, {"Language", 1}, nullptr);
  EXPECT_EQ(get->invoke(nullptr, {"Language", -1}, nullptr), 1);
  for (const char* name :
       {"GetFloat", "GetString", "SetFloat", "SetString", "Save", "LoadIndexDict", "DeleteAll", "DeleteKey"})
    EXPECT_NE(type->FindStaticMethod(name), nullptr) << name;
  // These are looked up by text, so the spelling must match the registered one exactly.
  for (const char* name : {"KeysDict", "prefsInitalazed", "check"}) EXPECT_NE(type->FindStatic(name), nullptr) << name;
}

}  // namespace
