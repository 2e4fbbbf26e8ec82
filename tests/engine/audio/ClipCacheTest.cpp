/*
 * Checks that a sound definition, rendered once, comes back the same from memory, from its file on
 * disk or from a batch spread over threads, and that a bad definition spoils only its own entry. A
 * definition's key leads to its file through FileOf, and the cached clips are shared by the
 * ClipCache objects that the tests create in passing. Calling ClearMemory therefore plays the part
 * of a program restart: the next Get has to fall back on the folder or render again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/audio/ClipCache.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/core/Log.h"

namespace {
namespace fs = std::filesystem;
using nlohmann::json;

class ClipCacheTest : public ::testing::Test {
 protected:
  // Both the log's recent lines and the clips in memory outlive a test, so they are emptied here.
  // The folder is removed first in case an aborted run left one with the same name.
  void SetUp() override {
    Log::SetEchoToStderr(false);
    Log::TakeRecent();
    dir = fs::temp_directory_path() /
          ("holeshot-clipcache-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    ClipCache::ClearMemory();
  }
  void TearDown() override {
    fs::remove_all(dir);
    ClipCache::ClearMemory();
  }
  fs::path dir;
  json def = json::parse(R"({"name": "tone.v1", "length": 0.25, "layers": [{"wave": "triangle", "pitch": 330}]})");
};

TEST_F(ClipCacheTest, ARenderedClipIsReadBackFromDiskInALaterRun) {
  auto first = ClipCache(dir).Get(def, "");
  ASSERT_TRUE(fs::exists(ClipCache(dir).FileOf(ClipCache::KeyOf(def))));
  ClipCache::ClearMemory();  // a new run
  auto second = ClipCache(dir).Get(def, "");
  // Different pointers show that the second clip did not come from memory, so the equal samples
  // below really test the round trip.
  EXPECT_NE(first.get(), second.get());
  EXPECT_EQ(second->name(), "tone.v1");
  EXPECT_EQ(second->samples(), first->samples());
}

TEST_F(ClipCacheTest, ADamagedFileIsRenderedAgainAndReplaced) {
  auto good = ClipCache(dir).Get(def, "");
  fs::path file = ClipCache(dir).FileOf(ClipCache::KeyOf(def));
  // Half a file still exists and can be opened, so the cache has to notice the damage from the
  // contents.
  fs::resize_file(file, fs::file_size(file) / 2);
  ClipCache::ClearMemory();
  auto again = ClipCache(dir).Get(def, "");
  EXPECT_EQ(again->samples(), good->samples());
  // Taking the lines also empties the log, which lets the last check see only what the final Get
  // writes.
  auto lines = Log::TakeRecent();
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("damaged cached sound"), std::string::npos) << lines.back();
  ClipCache::ClearMemory();
  ClipCache(dir).Get(def, "");
  EXPECT_TRUE(Log::TakeRecent().empty()) << "the replaced file reads cleanly";
}

TEST_F(ClipCacheTest, AnyChangeOfTheDefinitionChangesTheKey) {
  json louder = def;
  louder["peak"] = 0.9;
  EXPECT_NE(ClipCache::KeyOf(def), ClipCache::KeyOf(louder));
  // Writing and parsing again gives a separate but equal object, so the key must depend on content
  // alone.
  EXPECT_EQ(ClipCache::KeyOf(def), ClipCache::KeyOf(json::parse(def.dump())));
}

TEST_F(ClipCacheTest, LibraryReportsBrokenFilesAndDuplicateNamesAndKeepsTheRest) {
  fs::create_directories(dir / "sounds");
  // Of the three clips here the first is good, the second repeats its name and the third has no
  // length. With the cut-off b.json that makes one clip and three errors.
  std::ofstream(dir / "sounds" / "a.json")
      << R"({"clips": [)" << def.dump() << "," << def.dump() << R"(, {"name": "x"}]})";
  std::ofstream(dir / "sounds" / "b.json") << R"({"name": "broken", )";
  std::vector<std::string> errors;
  auto clips = SoundLibrary::Load(dir / "sounds", {}, errors);
  ASSERT_EQ(clips.size(), 1u);
  EXPECT_EQ(clips[0]->name(), "tone.v1");
  ASSERT_EQ(errors.size(), 3u);
  auto reported = [&](const std::string& text) {
    return std::any_of(errors.begin(), errors.end(), [&](auto& e) { return e.find(text) != std::string::npos; });
  };
  EXPECT_TRUE(reported("a.json: /clips/1/name: a clip named \"tone.v1\" exists already"));
  EXPECT_TRUE(reported("a.json: /clips/2/length: missing"));
  EXPECT_TRUE(reported("b.json: not valid JSON: [json.exception.parse_error"));
}

TEST_F(ClipCacheTest, ManyDefinitionsAtOnceGiveWhatOneAtATimeGives) {
  json other = json::parse(R"({"name": "other", "length": 0.1, "layers": [{"wave": "noise", "filter": "lowpass"}]})");
  json broken = json::parse(R"({"name": "broken", "layers": []})");
  ClipCache(dir).Get(other, "");  // on disk from an earlier run
  ClipCache::ClearMemory();
  // Requests hold pointers, so the definitions must outlive the call. The text beside each one
  // starts the pointers in its errors: "/1" and a missing length give "/1/length: missing". Only
  // the definition at index 2 is already on disk.
  std::vector<ClipCache::Request> requests = {{&def, "/0"}, {&broken, "/1"}, {&other, "/2"}, {&def, "/3"}};
  auto outcomes = ClipCache(dir).GetAll(requests, 3);
  ASSERT_EQ(outcomes.size(), 4u);
  EXPECT_FALSE(outcomes[1].clip);
  EXPECT_NE(outcomes[1].error.find("/1/length: missing"), std::string::npos) << outcomes[1].error;
  ASSERT_TRUE(outcomes[0].clip && outcomes[2].clip && outcomes[3].clip);
  EXPECT_EQ(outcomes[0].clip, outcomes[3].clip) << "one definition, one clip";
  EXPECT_EQ(outcomes[0].clip, ClipCache(dir).Get(def, "")) << "kept in memory for later requests";
  ClipCache::ClearMemory();
  EXPECT_EQ(ClipCache(dir).Get(other, "")->samples(), outcomes[2].clip->samples());
  EXPECT_EQ(ClipCache(dir).Get(def, "")->samples(), outcomes[0].clip->samples());
  EXPECT_TRUE(fs::exists(ClipCache(dir).FileOf(ClipCache::KeyOf(def)))) << "rendered clips are kept on disk";
}

}  // namespace
