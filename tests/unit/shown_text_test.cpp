// Outside text as messages show it: every control a terminal would act on
// escaped, everything else (valid UTF-8 among it) left as it is.
#include <gtest/gtest.h>

#include <string>

#include "os/shown_text.h"

namespace {

TEST(ShownText, EscapesEveryControlAndNothingElse) {
  const struct {
    const char* name;
    std::string text;
    std::string shown;
  } cases[] = {
      {"plain", "OGIVE.DAT ds = 1.5", "OGIVE.DAT ds = 1.5"},
      {"C0", std::string("a\0b\x01\x1b[31m\x1f", 10), "a\\x00b\\x01\\x1b[31m\\x1f"},
      {"line ends and tab", "a\r\n\tb", "a\\r\\x0a\\x09b"},
      {"DEL", "a\x7f", "a\\x7f"},
      {"C1 as raw bytes", "\x80\x9b\x9f", "\\x80\\x9b\\x9f"},
      {"C1 as UTF-8", "\xc2\x80\xc2\x9b\xc2\x9f", "\\u0080\\u009b\\u009f"},
      {"beside C1: NBSP, e acute, euro, a 4-byte sign", "\xc2\xa0\xc3\xa9\xe2\x82\xac\xf0\x9f\x94\xa9",
       "\xc2\xa0\xc3\xa9\xe2\x82\xac\xf0\x9f\x94\xa9"},
      {"a cut sequence: its lead stays, a stray C1 byte is escaped", "\xe2\x82", "\xe2\\x82"},
      {"an overlong ESC is no sequence", "\xc0\x9b", "\xc0\\x9b"},
      {"a lead byte does not hide the escape after it", "\xe2\x1b]0;T\x07", "\xe2\\x1b]0;T\\x07"},
      {"a lead byte before ASCII",
       "\xc3"
       "A",
       "\xc3"
       "A"},
      {"nor is a surrogate", "\xed\xa0\x80", "\xed\xa0\\x80"},
      {"nor a value past U+10FFFF", "\xf4\x90\x80\x80", "\xf4\\x90\\x80\\x80"},
      {"high bytes that are no control", "\xa0\xff", "\xa0\xff"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(escape_controls(c.text), c.shown) << c.name;
    EXPECT_EQ(quoted_text(c.text), "\"" + c.shown + "\"") << c.name;
  }
}

// Text of any length is cut to a line, never inside a UTF-8 sequence, and
// marked with its length.
TEST(ShownText, AnExcerptIsCutAtASequencesStartAndMarked) {
  EXPECT_EQ(quoted_excerpt("a4", 4), "\"a4\"");
  EXPECT_EQ(quoted_excerpt("abcd", 4), "\"abcd\"");
  EXPECT_EQ(quoted_excerpt("abcde", 4), "\"abcd\"\u2026 (5 bytes)");
  // The euro sign (3 bytes) would be cut after its first byte.
  EXPECT_EQ(quoted_excerpt("abc\xe2\x82\xac", 4), "\"abc\"\u2026 (6 bytes)");
  EXPECT_EQ(quoted_excerpt("\x1b[2J\x1b[2J", 4), "\"\\x1b[2J\"\u2026 (8 bytes)");
}

}  // namespace
