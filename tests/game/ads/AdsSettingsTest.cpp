/*
 * Checks how the advertising settings are read from a JSON file, down to the exact error texts.
 * Each fixture test writes a small file into its own folder and loads it with AdsSettings::Load,
 * which returns usable settings even on failure and adds its complaints to a list. A file that
 * cannot be read as an object gives the defaults, while a wrong entry is named by its JSON path
 * and leaves that setting at its default.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "game/ads/AdsSettings.h"

namespace {
namespace fs = std::filesystem;

class AdsSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folder,
    // which TearDown deletes whole.
    dir = fs::path(::testing::TempDir()) / ("holeshot-ads-settings-" + std::to_string(getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  AdsSettings Read(const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is on disk before Load
    // opens the file.
    std::ofstream(dir / "ads.json") << text;
    // The list is a member and some tests read several files, so old errors must go before each
    // load.
    errors.clear();
    return AdsSettings::Load(dir / "ads.json", errors);
  }
  std::string File() const { return (dir / "ads.json").string(); }

  fs::path dir;
  std::vector<std::string> errors;
};

TEST_F(AdsSettingsTest, ReadsEverySetting) {
  AdsSettings s = Read(R"({"adUnitId": {"linux": "lx", "ios": "i", "default": "d"}, "videoSeconds": 7.5,
                           "loadDelay": 0, "available": false, "failLoad": true, "failShow": true})");
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_EQ(s.AdUnitIdFor("linux"), "lx");
  EXPECT_EQ(s.AdUnitIdFor("ios"), "i");
  // Android has no entry of its own and takes the one named "default".
  EXPECT_EQ(s.AdUnitIdFor("android"), "d");
  EXPECT_FLOAT_EQ(s.videoSeconds, 7.5f);
  // Zero is allowed for the load delay, whereas a video length of zero is refused.
  EXPECT_FLOAT_EQ(s.loadDelay, 0.f);
  EXPECT_FALSE(s.available);
  EXPECT_TRUE(s.failLoad);
  EXPECT_TRUE(s.failShow);
}

TEST_F(AdsSettingsTest, AdUnitFallsBackToTheBuiltInOne) {
  AdsSettings s = Read(R"({"adUnitId": {"ios": "i"}})");
  // The object names neither linux nor a default, so the built-in id is what remains.
  EXPECT_EQ(s.AdUnitIdFor("linux"), AdsSettings::kDefaultAdUnitId);
  // A plain text instead of an object serves for a platform it does not name.
  EXPECT_EQ(Read(R"({"adUnitId": "one"})").AdUnitIdFor("windows"), "one");
}

TEST_F(AdsSettingsTest, AnUnreadableFileGivesTheDefaults) {
  const AdsSettings defaults;
  struct Case {
    const char* what;
    const char* text;  // null: no file
    std::string error;
  };
  const Case cases[] = {
      {"missing", nullptr, ": cannot open the file; the default advertising settings are used"},
      {"not JSON", "{\"videoSeconds\": ", ": not a JSON object; the default advertising settings are used"},
      {"not an object", "[1, 2]", ": not a JSON object; the default advertising settings are used"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes the file of the previous case, so the missing-file case holds wherever it stands in
    // the table.
    fs::remove(dir / "ads.json");
    AdsSettings s;
    if (c.text) {
      s = Read(c.text);
    } else {
      // Read would create the file, so the missing case clears the errors and calls Load itself.
      errors.clear();
      s = AdsSettings::Load(dir / "ads.json", errors);
    }
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], File() + c.error);
    EXPECT_EQ(s.AdUnitId(), AdsSettings::kDefaultAdUnitId);
    EXPECT_FLOAT_EQ(s.videoSeconds, defaults.videoSeconds);
    EXPECT_TRUE(s.available);
  }
}

TEST_F(AdsSettingsTest, ABrokenEntryIsNamedAndKeepsItsDefault) {
  const AdsSettings defaults;
  struct Case {
    const char* text;
    std::string error;
  };
  // Each text holds one wrong entry and must give one error. The number 1e9 is parsed as floating
  // point and printed as 1000000000.0, while 0 and -1 stay integers. The "failload" case shows
  // that names are matched with their case.
  const Case cases[] = {
      {R"({"videoSeconds": "long"})", " /videoSeconds: expected a number of seconds, got \"long\""},
      {R"({"videoSeconds": 0})", " /videoSeconds: 0 is out of range (more than 0, at most 600 seconds)"},
      {R"({"videoSeconds": 1e9})", " /videoSeconds: 1000000000.0 is out of range (more than 0, at most 600 seconds)"},
      {R"({"loadDelay": -1})", " /loadDelay: -1 is out of range (0 to 60 seconds)"},
      {R"({"available": "no"})", " /available: expected true or false, got \"no\""},
      {R"({"failShow": 1})", " /failShow: expected true or false, got 1"},
      {R"({"adUnitId": {"linux": ""}})", " /adUnitId/linux: expected an ad unit id (a non-empty text), got \"\""},
      {R"({"adUnitId": 5})", " /adUnitId: expected an object of platform names to ad unit ids"},
      {R"({"failload": true})", " /failload: unknown setting \"failload\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    AdsSettings s = Read(c.text);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], File() + ":" + c.error);
    EXPECT_FLOAT_EQ(s.videoSeconds, defaults.videoSeconds);
    EXPECT_FLOAT_EQ(s.loadDelay, defaults.loadDelay);
    EXPECT_EQ(s.available, defaults.available);
    EXPECT_EQ(s.failLoad, defaults.failLoad);
    EXPECT_EQ(s.failShow, defaults.failShow);
    // Covers the two adUnitId cases: neither an empty id nor a number may replace the built-in
    // one.
    EXPECT_EQ(s.AdUnitIdFor("linux"), AdsSettings::kDefaultAdUnitId);
  }
}

TEST_F(AdsSettingsTest, TheShippedFileIsClean) {
  std::vector<std::string> shipped;
  AdsSettings s = AdsSettings::Load(fs::path(HOLESHOT_CONTENT_DIR) / "settings" / "ads.json", shipped);
  EXPECT_TRUE(shipped.empty()) << shipped.front();
  EXPECT_TRUE(s.available);
  // Guards against leaving a failure switch on in the shipped file after trying it out.
  EXPECT_FALSE(s.failLoad || s.failShow);
  EXPECT_FALSE(s.AdUnitId().empty());
}

}  // namespace
