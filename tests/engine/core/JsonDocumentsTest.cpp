/*
 * Checks the cache of parsed JSON files and compares the project's own JSON reader with
 * nlohmann's. The cache tests write a file, read it through JsonDocuments and tell a reused
 * document from a new one by its pointer and by ParseCount. Each test has its own folder and
 * starts and ends with the shared cache cleared.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "TestPaths.h"
#include "engine/core/JsonDocuments.h"
#include "engine/core/JsonText.h"

namespace {
namespace fs = std::filesystem;
using nlohmann::json;

class JsonDocumentsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep the folders of tests running side by side apart.
    dir = fs::temp_directory_path() / ("holeshot-jsondocs-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
    file = dir / "scene.json";
    JsonDocuments::Clear();
  }
  void TearDown() override {
    fs::remove_all(dir);
    JsonDocuments::Clear();
  }
  // The temporary stream closes at the end of the statement, so the text has reached the file
  // before the next read.
  void Write(const std::string& text) { std::ofstream(file, std::ios::trunc) << text; }

  fs::path dir;
  fs::path file;
};

TEST_F(JsonDocumentsTest, AFileIsParsedOnceWhileItsTextStaysAndAgainTheMomentItChanges) {
  Write(R"({"scene": "a", "objects": [1]})");
  std::string error;
  auto first = JsonDocuments::Read(file, error);
  ASSERT_TRUE(first) << error;
  // The count is compared with this later, so its starting value does not matter.
  std::size_t parsed = JsonDocuments::ParseCount();
  EXPECT_EQ(JsonDocuments::Read(file, error), first);
  EXPECT_EQ(JsonDocuments::Read(dir / "." / "scene.json", error), first) << "the same file by another spelling";
  EXPECT_EQ(JsonDocuments::ParseCount(), parsed);

  // Rewritten at once with a text of the same length: its time stamp may not have moved.
  Write(R"({"scene": "b", "objects": [2]})");
  // Neither size nor time stamp is sure to show the change, so the cache must go by the text
  // itself.
  auto second = JsonDocuments::Read(file, error);
  ASSERT_TRUE(second) << error;
  EXPECT_EQ((*second)["scene"], "b");
  EXPECT_EQ((*first)["scene"], "a") << "a document in use is never changed under its holder";
}

TEST_F(JsonDocumentsTest, ABrokenFileIsReportedEveryTimeAndReadOnceMended) {
  Write(R"({"scene": )");
  std::string error;
  EXPECT_FALSE(JsonDocuments::Read(file, error));
  EXPECT_NE(error.find("not valid JSON"), std::string::npos) << error;
  // Emptied so that the check below cannot pass on the message of the first read.
  error.clear();
  EXPECT_FALSE(JsonDocuments::Read(file, error));
  EXPECT_FALSE(error.empty());
  Write(R"({"scene": "mended"})");
  auto doc = JsonDocuments::Read(file, error);
  ASSERT_TRUE(doc) << error;
  EXPECT_EQ((*doc)["scene"], "mended");
  EXPECT_FALSE(JsonDocuments::Read(dir / "missing.json", error));
  EXPECT_NE(error.find("cannot open the file"), std::string::npos) << error;
}

// The checked reader builds its documents itself: each must be the library's own parse.
TEST(JsonTextTest, EveryContentFileReadsAsTheLibraryParsesIt) {
  int files = 0;
  for (auto& entry : fs::recursive_directory_iterator(HOLESHOT_CONTENT_DIR)) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    json ours;
    std::string error;
    ASSERT_TRUE(JsonText::Parse(text, ours, error)) << entry.path() << ": " << error;
    EXPECT_EQ(ours, json::parse(text)) << entry.path();
    // The comparison above treats 1 and 1.0 as equal; the written text tells them apart.
    EXPECT_EQ(ours.dump(), json::parse(text).dump()) << entry.path() << ": number kinds and key order";
    ++files;
  }
  // Keeps the test from passing with nothing compared when the folder is empty or wrong.
  EXPECT_GT(files, 50);
}

}  // namespace
