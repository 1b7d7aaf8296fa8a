// Mouse reports in the SGR form and the old one.
#include "platform/host/terminal/terminal_mouse.h"

#include <gtest/gtest.h>

namespace {

TEST(TerminalMouse, ReportsGiveButtonAndPlace) {
  using Kind = MouseReport::Kind;
  struct Case {
    const char* report;
    Kind kind;
    unsigned mask;
    int x, y;
  };
  const Case cases[] = {
      {"\x1b[<0;10;5M", Kind::kPress, 1, 9, 4},
      {"\x1b[<0;10;5m", Kind::kRelease, 1, 9, 4},
      {"\x1b[<2;1;1M", Kind::kPress, 2, 0, 0},
      {"\x1b[<1;300;200M", Kind::kPress, 4, 299, 199},
      {"\x1b[<32;11;6M", Kind::kMotion, 0, 10, 5},  // moved with the left button held
      {"\x1b[<16;10;5M", Kind::kPress, 1, 9, 4},    // Ctrl-click: still the left button
      {"\x1b[<64;10;5M", Kind::kNone, 0, 0, 0},     // the wheel
      {"\x1b[M !!", Kind::kPress, 1, 0, 0},         // old form
      {"\x1b[M#!!", Kind::kRelease, 0, 0, 0},       // old form: a release of all
      {"\x1b[<0;10M", Kind::kNone, 0, 0, 0},
      {"\x1b[<0;10;5;7M", Kind::kNone, 0, 0, 0},
      {"\x1b[?64;4c", Kind::kNone, 0, 0, 0},
      // A hostile terminal's numbers: read clamped, never overflowing.
      {"\x1b[<0;-2147483648;5M", Kind::kNone, 0, 0, 0},
      {"\x1b[<0;5;-2147483648m", Kind::kNone, 0, 0, 0},
      {"\x1b[<0;2147483648;99999999999999999999999M", Kind::kPress, 1, (1 << 30) - 1, (1 << 30) - 1},
      {"\x1b[<4294967296;10;5M", Kind::kNone, 0, 0, 0},  // the code clamped: beyond every button
      {"\x1b[<0;;5M", Kind::kNone, 0, 0, 0},
      {"\x1b[<-1;10;5M", Kind::kNone, 0, 0, 0},
      {"\x1b[<0;10;5xM", Kind::kNone, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const MouseReport r = parse_mouse_report(c.report);
    EXPECT_EQ(r.kind, c.kind) << c.report + 1;
    EXPECT_EQ(r.mask, c.mask) << c.report + 1;
    EXPECT_EQ(r.x, c.x) << c.report + 1;
    EXPECT_EQ(r.y, c.y) << c.report + 1;
  }
}

}  // namespace
