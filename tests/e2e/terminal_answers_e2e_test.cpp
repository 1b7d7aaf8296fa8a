// The picture follows what the terminal answers, on a pseudo-terminal:
// a resize into room for sixel switches to it and a shrink back to
// symbols; a picture in pixels chosen by the user is drawn where the
// terminal does not say its cell size; direct colour is used where the
// terminal reads a direct colour back, also when terminfo says 8 colours.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/host/terminal/terminal_layout.h"
#include "tests/e2e/pty_program.h"
#include "tests/support/report_oracle.h"
#include "tests/support/test_support.h"

namespace {

const std::string kOgive = OGIVE_BINARY_DIR "/ogive";
constexpr size_t npos = std::string::npos;

bool has_braille(const std::string& bytes) {
  for (size_t i = 0; i + 1 < bytes.size(); ++i) {
    const auto b0 = static_cast<unsigned char>(bytes[i]), b1 = static_cast<unsigned char>(bytes[i + 1]);
    if (b0 == 0xE2 && b1 >= 0xA0 && b1 <= 0xA3) return true;
  }
  return false;
}

// An SGR sequence with a foreground of the 16 colours (30-37, 90-97).
bool has_16_colour_foreground(const std::string& bytes) {
  for (size_t at = bytes.find("\x1b["); at != npos; at = bytes.find("\x1b[", at + 1)) {
    const size_t final = bytes.find_first_not_of("0123456789;:", at + 2);
    if (final == npos || bytes[final] != 'm') continue;
    const std::string params = bytes.substr(at + 2, final - at - 2);
    if (params.size() < 2) continue;
    const char a = params[0], b = params[1];
    if ((a == '3' || a == '9') && b >= '0' && b <= '7' && (params.size() == 2 || params[2] == ';')) return true;
  }
  return false;
}

bool wait_picture(PtyProgram& run, size_t from = 0) {
  return run.wait_output("\x1b[?1006h", 10000, from) && run.wait_sleeping(10000);
}

// The width and height of the first sixel image from byte `from` on.
std::pair<int, int> sixel_size(const std::string& bytes, size_t from = 0) {
  const size_t image = bytes.find("\x1bP0;1;0q", from);
  int width = 0, height = 0;
  if (image == npos || std::sscanf(bytes.c_str() + image, "\x1bP0;1;0q\"1;1;%d;%d", &width, &height) != 2) {
    return {0, 0};
  }
  return {width, height};
}

class TerminalAnswersTest : public ::testing::Test {
 protected:
  void SetUp() override { write_file("OGIVE.DAT", kExampleJob); }
  ScratchDir dir;
};

// A sixel terminal of 8x16 cells too small for 640x480 pixels gets
// symbols; enlarged, it is asked again and gets sixel; shrunk, symbols.
TEST_F(TerminalAnswersTest, AResizeSwitchesBetweenSymbolsAndSixel) {
  const PtySize small{80, 24, 80 * 8, 24 * 16}, large{120, 40, 120 * 8, 40 * 16};
  PtySize now = small;
  PtyProgram run(dir.path(), kOgive, {"TERM=xterm-256color"}, small);
  run.answer = [&](const std::string& piece) {
    // The largest graphic is the window, as xterm answers.
    if (piece.find("\x1b[?2;1;0S") != npos) {
      run.type("\x1b[?2;0;" + std::to_string(now.width_px) + ";" + std::to_string(now.height_px) + "S");
    }
    if (piece.find("\x1b[c") != npos) run.type("\x1b[?62;4;6c");
  };
  ASSERT_TRUE(wait_picture(run));
  EXPECT_TRUE(has_braille(run.output()));
  EXPECT_EQ(sixel_size(run.output()).first, 0);

  size_t mark = run.output().size();
  now = large;
  run.resize(large);
  ASSERT_TRUE(run.wait_output("\x1b\\", 10000, mark));
  ASSERT_TRUE(run.wait_sleeping(10000));
  EXPECT_EQ(sixel_size(run.output(), mark), std::make_pair(640, 480));
  EXPECT_FALSE(has_braille(run.output().substr(mark)));

  mark = run.output().size();
  now = small;
  run.resize(small);
  ASSERT_TRUE(run.wait_for([&] { return has_braille(run.output().substr(mark)); }, 10000));
  ASSERT_TRUE(run.wait_sleeping(10000));
  EXPECT_EQ(sixel_size(run.output(), mark).first, 0);
  run.type("\x1b");
  EXPECT_EQ(run.wait_exit(10000), 0);
  EXPECT_EQ(read_file("OGIVE.OUT"), dos_lines(kExampleReport));
}

// OGIVE_TERMINAL_PICTURE=sixel or kitty on a terminal that says nothing of
// its pixels but its text area's (the window-size queries), and on one that
// says nothing at all (an 8x16 cell assumed, and so no mouse reports in
// pixels, which would be read on a cell the terminal may not have).
TEST_F(TerminalAnswersTest, ChosenPixelsWithoutACellSize) {
  struct Case {
    const char* picture;
    bool answers_window;
    int cell_width, cell_height;  // as the program must take them
  };
  const Case cases[] = {
      {"sixel", true, 10, 20}, {"sixel", false, 8, 16}, {"kitty", true, 10, 20}, {"kitty", false, 8, 16}};
  const PtySize size{140, 40};  // no pixels
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.picture) + (c.answers_window ? ", window size answered" : ", nothing answered"));
    ScratchDir case_dir;
    write_file("OGIVE.DAT", kExampleJob);
    PtyProgram run(case_dir.path(), kOgive, {"TERM=xterm-256color", std::string("OGIVE_TERMINAL_PICTURE=") + c.picture},
                   size);
    run.answer = [&](const std::string& piece) {
      if (c.answers_window && piece.find("\x1b[14t") != npos) run.type("\x1b[4;800;1400t");
      if (c.answers_window && piece.find("\x1b[18t") != npos) run.type("\x1b[8;40;140t");
      if (piece.find("\x1b[?1016$p") != npos) run.type("\x1b[?1016;2$y");  // it could report in pixels
      if (piece.find("\x1b[c") != npos) run.type("\x1b[?62;1;6c");         // no sixel said
    };
    ASSERT_TRUE(wait_picture(run));
    const std::string& out = run.output();
    EXPECT_FALSE(has_braille(out));
    EXPECT_EQ(out.find("\x1b[?1016h") == npos, !c.answers_window);  // no pixel mouse reports on a guess
    TerminalSize t{size.cols, size.rows, c.cell_width, c.cell_height};
    const PictureLayout layout =
        lay_out_picture(std::string(c.picture) == "sixel" ? PictureMode::kSixel : PictureMode::kKitty, t);
    ASSERT_NE(layout.mode, PictureMode::kSymbols);
    if (std::string(c.picture) == "sixel") {
      EXPECT_EQ(sixel_size(out).first, layout.cols * c.cell_width);
    } else {
      const std::string cells = "c=" + std::to_string(layout.cols) + ",r=" + std::to_string(layout.rows);
      EXPECT_NE(out.find(cells), npos) << cells;
    }
    run.type("\x1b");
    EXPECT_EQ(run.wait_exit(10000), 0);
  }
}

// TERM=xterm says 8 colours: the terminal is asked, and where it reads the
// direct colour back the palette's own colours go out; where it answers
// with an index, or not at all, 16 colours.
TEST_F(TerminalAnswersTest, DirectColourFoundByAsking) {
  struct Case {
    const char* what;
    std::string answer;  // to the rendition query; empty: none
    bool direct;
  };
  const Case cases[] = {{"read back with colons", "\x1bP1$r0;38:2::1:2:3m\x1b\\", true},
                        {"read back with semicolons", "\x1bP1$r0;38;2;1;2;3m\x1b\\", true},
                        {"rounded to an index", "\x1bP1$r0;38;5;16m\x1b\\", false},
                        {"not answered", "", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir case_dir;
    write_file("OGIVE.DAT", kExampleJob);
    PtyProgram run(case_dir.path(), kOgive, {"TERM=xterm", "COLORTERM"}, PtySize{120, 40});
    run.answer = [&](const std::string& piece) {
      if (!c.answer.empty() && piece.find("\x1bP$qm") != npos) run.type(c.answer);
      if (piece.find("\x1b[c") != npos) run.type("\x1b[?62;1;6c");
    };
    ASSERT_TRUE(wait_picture(run));
    const std::string picture = run.output().substr(run.output().find("\x1b[?1006h"));
    EXPECT_TRUE(has_braille(picture));
    EXPECT_EQ(picture.find("38;2;") != npos, c.direct);
    EXPECT_EQ(has_16_colour_foreground(picture), !c.direct);
    run.type("\x1b");
    EXPECT_EQ(run.wait_exit(10000), 0);
  }
}

}  // namespace

// After a resize the terminal is asked its sizes again: the picture takes
// what it answers now (a font changed with the window, a largest graphic
// too narrow for the picture, no cell size at all: symbols then), and where
// the terminal does not answer in time, the sizes it gave before stay, and
// so does the picture in pixels.
TEST_F(TerminalAnswersTest, AfterAResizeThePictureTakesTheSizesAnsweredAgainOrKeepsTheOld) {
  struct Case {
    const char* name;
    bool answers_again;
    std::string cell, largest;    // answered again ("": not)
    int cell_width, cell_height;  // as the program must take them after the resize; 0: symbols
  };
  const Case cases[] = {{"a larger cell answered", true, "\x1b[6;24;12t", "", 12, 24},
                        {"no answer in time", false, "", "", 10, 20},
                        {"a largest graphic too narrow", true, "\x1b[6;20;10t", "\x1b[?2;0;600;1000S", 0, 0},
                        {"no cell size answered", true, "", "", 0, 0}};
  const PtySize before{100, 30}, after{120, 40};  // no pixels: the cell only as answered
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir case_dir;
    write_file("OGIVE.DAT", kExampleJob);
    bool answering = true;
    std::string cell = "\x1b[6;20;10t", largest;
    PtyProgram run(case_dir.path(), kOgive, {"TERM=xterm-256color"}, before);
    run.answer = [&](const std::string& piece) {
      if (!answering) return;
      if (!largest.empty() && piece.find("\x1b[?2;1;0S") != npos) run.type(largest);
      if (!cell.empty() && piece.find("\x1b[16t") != npos) run.type(cell);
      if (piece.find("\x1b[c") != npos) run.type("\x1b[?62;4;6c");
    };
    ASSERT_TRUE(wait_picture(run));
    ASSERT_EQ(sixel_size(run.output()).first, lay_out_picture(PictureMode::kSixel, {100, 30, 10, 20}).cols * 10);
    const size_t mark = run.output().size();
    answering = c.answers_again;
    cell = c.cell;
    largest = c.largest;
    run.resize(after);
    ASSERT_TRUE(run.wait_for(
        [&] { return has_braille(run.output().substr(mark)) || sixel_size(run.output(), mark).first > 0; }, 10000));
    ASSERT_TRUE(run.wait_sleeping(10000));
    if (c.cell_width == 0) {
      EXPECT_TRUE(has_braille(run.output().substr(mark)));
      EXPECT_EQ(sixel_size(run.output(), mark).first, 0);
    } else {
      const PictureLayout layout =
          lay_out_picture(PictureMode::kSixel, {after.cols, after.rows, c.cell_width, c.cell_height});
      ASSERT_EQ(layout.mode, PictureMode::kSixel);
      EXPECT_FALSE(has_braille(run.output().substr(mark)));
      EXPECT_EQ(sixel_size(run.output(), mark).first, layout.cols * c.cell_width);
    }
    run.type("\x1b");
    EXPECT_EQ(run.wait_exit(10000), 0);
  }
}

// A terminal that answered nothing at the start is not asked again at each
// resize: each time would cost the whole wait for answers that do not come.
TEST_F(TerminalAnswersTest, ATerminalThatNeverAnsweredIsNotAskedAgainOnAResize) {
  PtyProgram run(dir.path(), kOgive, {"TERM=xterm-256color", "OGIVE_TERMINAL_PICTURE=sixel"}, PtySize{100, 30});
  ASSERT_TRUE(wait_picture(run));
  ASSERT_NE(run.output().find("\x1b[c"), npos);  // asked at the start
  const size_t mark = run.output().size();
  run.resize(PtySize{120, 40});
  ASSERT_TRUE(run.wait_output("\x1b\\", 10000, mark));  // drawn again at the new size
  ASSERT_TRUE(run.wait_sleeping(10000));
  EXPECT_EQ(run.output().find("\x1b[c", mark), npos);
  run.type("\x1b");
  EXPECT_EQ(run.wait_exit(10000), 0);
}
