// Which bytes of outside text make a character: the one reading that the
// messages' escaping and the shop sheet's text share.
#include <gtest/gtest.h>

#include <string>

#include "os/utf8_sequence.h"

namespace {

TEST(Utf8Sequence, OnlyAWholeValidSequenceMakesACharacter) {
  const struct {
    const char* name;
    std::string text;  // the sequence read at its start
    size_t length;
    long code_point;  // when length > 0
  } cases[] = {
      {"ASCII", "A", 1, 'A'},
      {"ESC", "\x1b", 1, 0x1b},
      {"two bytes: e acute", "\xc3\xa9", 2, 0xe9},
      {"two bytes: C1 CSI", "\xc2\x9b", 2, 0x9b},
      {"three bytes: euro", "\xe2\x82\xac", 3, 0x20ac},
      {"four bytes", "\xf0\x9f\x94\xa9", 4, 0x1f529},
      {"the last code point", "\xf4\x8f\xbf\xbf", 4, 0x10ffff},
      {"a stray continuation byte", "\x80", 0, 0},
      {"a byte UTF-8 never uses", "\xff", 0, 0},
      {"cut short", "\xe2\x82", 0, 0},
      {"broken by ASCII",
       "\xc3"
       "A",
       0, 0},
      {"broken by an escape", "\xe2\x1b]", 0, 0},
      {"overlong ESC", "\xc0\x9b", 0, 0},
      {"overlong NUL", "\xc0\x80", 0, 0},
      {"overlong in three bytes", "\xe0\x80\x9b", 0, 0},
      {"overlong in four bytes", "\xf0\x80\x80\x9b", 0, 0},
      {"a surrogate", "\xed\xa0\x80", 0, 0},
      {"beyond U+10FFFF", "\xf4\x90\x80\x80", 0, 0},
      {"a lead of beyond U+10FFFF", "\xf7\xbf\xbf\xbf", 0, 0},
  };
  for (const auto& c : cases) {
    long code_point = -1;
    EXPECT_EQ(utf8_sequence_length(c.text, 0, &code_point), c.length) << c.name;
    if (c.length > 0) {
      EXPECT_EQ(code_point, c.code_point) << c.name;
    }
  }
}

}  // namespace
