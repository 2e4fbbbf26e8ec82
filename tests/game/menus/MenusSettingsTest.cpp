/*
 * Runs a table of addresses through the address check and through a settings file holding the same
 * address, so that the two must agree. A refused address does not stop the load: the default page
 * takes its place and one error is reported.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "game/menus/MenusSettings.h"

namespace {
namespace fs = std::filesystem;

// The credits address goes to the desktop's opener: only a web address or a page of the game's own
// credits ever does.
TEST(MenusSettingsTest, TheCreditsAddressIsAWebAddressOrACreditsPage) {
  struct Case {
    const char* url;
    bool allowed;
  };
  const Case cases[] = {
      {"https://example.org/music", true}, {"http://example.org", true},
      {"credits/music.html", true},        {"credits/../../etc/passwd", false},
      {"file:///etc/passwd", false},       {"/etc/passwd", false},
      {"scenes/level01.json", false},      {"https://a b", false},
      {"javascript:alert(1)", false},      {"", false},
  };
  // The process id keeps test processes running at the same time from overwriting each other's
  // file.
  const fs::path file = fs::temp_directory_path() / ("holeshot-menus-" + std::to_string(getpid()) + ".json");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(MenusSettings::IsAllowedAddress(c.url), c.allowed);
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before Load reads it.
    std::ofstream(file) << R"({"musicAuthorUrl": ")" << c.url << R"("})";
    std::vector<std::string> errors;
    MenusSettings s = MenusSettings::Load(file, errors);
    EXPECT_EQ(s.musicAuthorUrl, c.allowed ? std::string(c.url) : std::string(MenusSettings::kDefaultPage));
    ASSERT_EQ(errors.size(), c.allowed ? 0u : 1u);
    if (!c.allowed) {
      EXPECT_NE(errors[0].find(file.string() + ": /musicAuthorUrl: expected a web address"), std::string::npos);
    }
  }
  fs::remove(file);
}

}  // namespace
