// What the shop sheet makes of outside bytes (a title, a folder's name):
// text cairo can show, with no control drawn as a glyph, and the template's
// column names as a spreadsheet's.
#include <gtest/gtest.h>

#include <string>

#include "sheet/sheet_text.h"
#include "sheet/template_pages.h"

namespace {

TEST(SheetText, ControlsBecomeSpacesAndBrokenBytesTheReplacementCharacter) {
  const struct {
    const char* name;
    std::string bytes, text;
  } cases[] = {
      {"plain", "Nose cone 3", "Nose cone 3"},
      {"C0 and DEL", "a\tb\x1b[1mc\x7f", "a b [1mc "},
      {"UTF-8 kept", "\xc3\xa9t\xc3\xa9 \xe2\x82\xac", "\xc3\xa9t\xc3\xa9 \xe2\x82\xac"},
      {"a stray byte",
       "a\xff"
       "b",
       "a\xef\xbf\xbd"
       "b"},
      {"an overlong form", "\xc0\xae", "\xef\xbf\xbd\xef\xbf\xbd"},
  };
  for (const auto& c : cases) EXPECT_EQ(printable_text(c.bytes), c.text) << c.name;
}

TEST(SheetText, TemplateColumnsAreNamedAsASpreadsheetsAre) {
  const struct {
    int64_t column;
    const char* letters;
  } cases[] = {{0, "A"}, {1, "B"}, {25, "Z"}, {26, "AA"}, {27, "AB"}, {51, "AZ"}, {701, "ZZ"}, {702, "AAA"}};
  for (const auto& c : cases) EXPECT_EQ(column_letters(c.column), c.letters) << c.column;
}

}  // namespace
