// The terminal's answers, and the picture they allow.
#include "platform/host/terminal/terminal_query.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <deque>
#include <string>

#include "platform/host/tty/tty_input.h"

namespace {

// The answers go in one at a time and a collects what they say. The one ending in c, the device
// attributes, is the one that turns complete true; the five before it leave it false.
TEST(TerminalQuery, AnswersAreNoted) {
  TerminalAnswers a;
  note_answer("\x1b[?2;0;1000;1000S", a);
  // Height comes before width in this answer: 20 goes to cell_height and 10 to cell_width.
  note_answer("\x1b[6;20;10t", a);
  // A mode reported as 2, known but switched off, still counts as support for pixel mouse reports.
  // Only the value differs from the 0 tested further down.
  note_answer("\x1b[?1016;2$y", a);
  note_answer("\x1b[?80;1$y", a);
  note_answer("\x1b_Gi=31;OK", a);
  EXPECT_FALSE(a.complete);
  // The first number, 64, is the terminal's class; the 4 among those after it sets sixel.
  note_answer("\x1b[?64;1;2;4;6c", a);
  EXPECT_TRUE(a.complete);
  EXPECT_TRUE(a.sixel);
  EXPECT_TRUE(a.kitty);
  EXPECT_TRUE(a.pixel_mouse);
  EXPECT_EQ(a.sixel_scrolling, 1);
  EXPECT_EQ(a.cell_width, 10);
  EXPECT_EQ(a.cell_height, 20);
  EXPECT_EQ(a.max_width, 1000);
  EXPECT_EQ(a.max_height, 1000);
}

// Without the cell size, the text area's pixels over its cells; mouse
// reports are no answers and say so.
TEST(TerminalQuery, TheCellSizeFromTheWindowAndDirectColour) {
  TerminalAnswers a;
  int width = -1, height = -1;
  answered_cell_size(a, width, height);
  EXPECT_EQ(width, 0);
  EXPECT_EQ(height, 0);
  EXPECT_TRUE(note_answer("\x1b[4;800;1400t", a));
  answered_cell_size(a, width, height);
  EXPECT_EQ(width, 0);  // the cells not yet known
  EXPECT_TRUE(note_answer("\x1b[8;40;140t", a));
  answered_cell_size(a, width, height);
  EXPECT_EQ(width, 10);
  EXPECT_EQ(height, 20);
  EXPECT_TRUE(note_answer("\x1b[6;0;8t", a));  // a cell answer without a height hides nothing
  answered_cell_size(a, width, height);
  EXPECT_EQ(width, 10);
  EXPECT_EQ(height, 20);
  EXPECT_TRUE(note_answer("\x1b[6;16;8t", a));  // the cell's own size first
  answered_cell_size(a, width, height);
  EXPECT_EQ(width, 8);
  EXPECT_EQ(height, 16);
  EXPECT_FALSE(note_answer("\x1b[<0;10;10M", a));
  EXPECT_TRUE(note_answer("\x1bP1$r0;38;5;16m\x1b\\", a));
  EXPECT_FALSE(a.direct_colour);
  EXPECT_TRUE(note_answer("\x1bP0$r\x1b\\", a));  // not understood
  EXPECT_FALSE(a.direct_colour);
  EXPECT_TRUE(note_answer("\x1bP0$r0;38:2::1:2:3m\x1b\\", a));  // not understood, whatever follows
  EXPECT_FALSE(a.direct_colour);
  EXPECT_TRUE(note_answer("\x1bP1$r0;38:2::1:2:3m\x1b\\", a));
  EXPECT_TRUE(a.direct_colour);
}

TEST(TerminalQuery, NoSixelUnlessTheAttributesSaySo) {
  // The last string holds 14, which must be read as a whole number and not as a 4.
  for (const char* attributes : {"\x1b[?6c", "\x1b[?4c", "\x1b[?62;1;6c", "\x1b[?64;14c"}) {
    TerminalAnswers a;
    note_answer(attributes, a);
    EXPECT_TRUE(a.complete) << attributes + 1;
    EXPECT_FALSE(a.sixel) << attributes + 1;  // "4" as the class is no sixel
  }
  TerminalAnswers a;
  note_answer("\x1b[?1016;0$y", a);  // not recognised
  note_answer("\x1b_Gi=31;ENOTSUPPORTED", a);
  EXPECT_FALSE(a.pixel_mouse);
  EXPECT_FALSE(a.kitty);
}

TEST(TerminalQuery, ThePictureFollowsTheAnswersUnlessTheUserChooses) {
  unsetenv("OGIVE_TERMINAL_PICTURE");
  TerminalAnswers a;
  EXPECT_EQ(picture_mode(a), PictureMode::kSymbols);
  a.sixel = true;
  EXPECT_EQ(picture_mode(a), PictureMode::kSixel);
  // Sixel is still set here, so this also fixes the order: kitty wins when both are offered.
  a.kitty = true;
  EXPECT_EQ(picture_mode(a), PictureMode::kKitty);
  setenv("OGIVE_TERMINAL_PICTURE", "symbols", 1);
  EXPECT_EQ(picture_mode(a), PictureMode::kSymbols);
  unsetenv("OGIVE_TERMINAL_PICTURE");
}

TEST(TerminalQuery, ColoursFromTheEnvironmentAndTerminfo) {
  const char* kept = std::getenv("COLORTERM");
  // The value is copied because the pointer from getenv may no longer hold it once the environment
  // is changed.
  const std::string saved = kept != nullptr ? kept : "";
  unsetenv("COLORTERM");
  const char* screen = std::getenv("STY");  // a run inside GNU screen
  const std::string saved_screen = screen != nullptr ? screen : "";
  unsetenv("STY");
  EXPECT_EQ(terminal_colours(8), TerminalColours::k16);
  EXPECT_EQ(terminal_colours(-1), TerminalColours::k16);
  EXPECT_EQ(terminal_colours(256), TerminalColours::k240);
  EXPECT_EQ(terminal_colours(1 << 24), TerminalColours::kTrue);
  setenv("STY", "1.test", 1);
  EXPECT_EQ(terminal_colours(8), TerminalColours::k8);  // no bright colours there
  EXPECT_EQ(terminal_colours(256), TerminalColours::k240);
  setenv("COLORTERM", "truecolor", 1);
  EXPECT_EQ(terminal_colours(8, true), TerminalColours::k8);  // the outer terminal's, not screen's
  unsetenv("COLORTERM");
  if (screen != nullptr) {
    setenv("STY", saved_screen.c_str(), 1);
  } else {
    unsetenv("STY");
  }
  setenv("COLORTERM", "truecolor", 1);
  EXPECT_EQ(terminal_colours(8), TerminalColours::kTrue);
  // The pointer, not the string, decides: a variable that was set but empty is put back as empty,
  // not removed.
  if (kept != nullptr) {
    setenv("COLORTERM", saved.c_str(), 1);
  } else {
    unsetenv("COLORTERM");
  }
}

}  // namespace

// A click made while the terminal is being asked is not lost among the
// answers: it stays for the program, in the order it came.
TEST(TerminalQuery, MouseReportsThatComeWithTheAnswersAreKept) {
  int in[2], out[2];
  ASSERT_EQ(pipe(in), 0);
  ASSERT_EQ(pipe(out), 0);
  const std::string sent = "\x1b[<0;10;5M\x1b[6;16;8t\x1b[<0;10;5m\x1b[?62;4c";
  ASSERT_EQ(write(in[1], sent.data(), sent.size()), static_cast<ssize_t>(sent.size()));
  TerminalInput input(in[0]);
  const TerminalAnswers answers = ask_terminal(out[1], input, false);
  EXPECT_TRUE(answers.complete);
  EXPECT_EQ(answers.cell_width, 8);
  const std::deque<std::string> expected{"\x1b[<0;10;5M", "\x1b[<0;10;5m"};
  EXPECT_EQ(input.decoder.reports, expected);
  for (int fd : {in[0], in[1], out[0], out[1]}) close(fd);
}
