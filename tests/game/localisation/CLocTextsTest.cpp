/*
 * Compares the Russian and English text tables field by field through reflection. Both tables must
 * give their fields in the same order, because pairs are matched by index alone.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/Reflector.h"
#include "game/localisation/CLocTexts.h"
#include "game/localisation/CLocTextsEn.h"

namespace {

std::string TextOf(const FieldAccess& f) { return *static_cast<const std::string*>(f.ptr); }

// The "{n}" markers a caller fills in.
std::multiset<std::string> Placeholders(const std::string& text) {
  std::multiset<std::string> out;
  // "{0} of {1}, {0}" gives {0} twice and {1} once; an opening brace that is never closed ends the
  // scan.
  for (std::size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
    std::size_t close = text.find('}', open);
    if (close == std::string::npos) break;
    out.insert(text.substr(open, close - open + 1));
  }
  return out;
}

bool IsAscii(const std::string& text) {
  // The bytes must be unsigned: UTF-8 Cyrillic starts at 0x80 and above, which a signed char would
  // hold as negative.
  for (unsigned char c : text)
    if (c >= 0x80) return false;
  return true;
}

TEST(CLocTextsTest, EveryTextExistsInBothLanguages) {
  CLocTexts russian;
  russian.Initalize();
  CLocTextsEn english;
  // Copied before Initalize, so it keeps the texts the constructor left.
  CLocTextsEn untranslated = english;
  english.Initalize();
  FieldCollector ru, en, before;
  russian.Reflect(ru);
  untranslated.Reflect(before);
  english.Reflect(en);
  ASSERT_EQ(ru.fields.size(), 13u);
  // Fatal, because the loop indexes the English fields by the Russian count.
  ASSERT_EQ(en.fields.size(), ru.fields.size());
  for (std::size_t i = 0; i < ru.fields.size(); ++i) {
    const std::string r = TextOf(ru.fields[i]), e = TextOf(en.fields[i]);
    SCOPED_TRACE(std::string(ru.fields[i].name));
    EXPECT_FALSE(r.empty());
    EXPECT_FALSE(IsAscii(r)) << "the Russian table holds Russian: " << r;
    EXPECT_TRUE(IsAscii(e)) << "the English table holds English: " << e;
    EXPECT_EQ(TextOf(before.fields[i]), r) << "before Initalize the English table holds the Russian texts";
    EXPECT_EQ(Placeholders(r), Placeholders(e)) << "both languages fill in the same values";
  }
}

}  // namespace
