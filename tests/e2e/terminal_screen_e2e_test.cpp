// What a user reads on a terminal without pixels: the program's output
// played into a terminal emulator (libvterm) and its cells read back. The
// menu's lines, the scene's labels and a click's readout are the
// terminal's own characters, in the palette's colours, at every size; they
// follow the picture when the menu is hidden and the readout rewritten.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <utility>

#include "platform/host/terminal/terminal_layout.h"
#include "tests/e2e/pty_program.h"
#include "tests/e2e/terminal_cells.h"
#include "tests/support/readout_oracle.h"
#include "tests/support/report_oracle.h"
#include "tests/support/test_support.h"
#include "tests/support/vterm_screen.h"

namespace {

const std::string kOgive = OGIVE_BINARY_DIR "/ogive";
constexpr size_t npos = std::string::npos;

// A press and release in that cell, as an SGR mouse report (from 1).
std::string click(const PictureLayout& layout, int x, int y, int button = 0) {
  const auto [col, row] = cell_nearest(layout, x, y);
  const std::string at = std::to_string(col + 1) + ";" + std::to_string(row + 1), b = std::to_string(button);
  return "\x1b[<" + b + ";" + at + "M\x1b[<" + b + ";" + at + "m";
}

// The readouts of the two clicks at each terminal size, known: a click
// means the pixel at the centre of its cell (at 80x24 the clicks at pixels
// 200,300 and 500,100 land on 195,290 and 495,90; at 100x40 on 201,296 and
// 502,94; at 200x60 on 198,300 and 498,100), and the example job's window
// gives those pixels these coordinates.
struct KnownReadouts {
  int cols;
  const char* first;   // the click at 200,300
  const char* second;  // the click at 500,100
};
constexpr KnownReadouts kKnownReadouts[] = {
    {80, "-3.596,-0.422", "-1.092,+1.248"},
    {100, "-3.546,-0.472", "-1.033,+1.215"},
    {200, "-3.571,-0.505", "-1.067,+1.165"},
};

const KnownReadouts& known_readouts(int cols) {
  for (const KnownReadouts& known : kKnownReadouts) {
    if (known.cols == cols) return known;
  }
  ADD_FAILURE() << "no known readouts at " << cols << " columns";
  return kKnownReadouts[0];
}

// The program on a terminal of cols x rows that answers as one without
// pixels, and the emulator that shows its output.
class TerminalScreen {
 public:
  TerminalScreen(const std::string& dir, int cols, int rows, const std::vector<std::string>& env)
      : run(dir, kOgive, env, PtySize{static_cast<unsigned short>(cols), static_cast<unsigned short>(rows)}),
        screen(cols, rows) {
    run.answer = [this](const std::string& piece) {
      if (piece.find("\x1b[c") != npos) run.type("\x1b[?62;1;6c");
    };
    TerminalSize size;
    size.cols = cols;
    size.rows = rows;
    layout = lay_out_picture(PictureMode::kSymbols, size);
  }
  // Waits until the program sleeps with the picture complete, and shows
  // what came so far.
  bool settle() {
    const bool ok = run.wait_output("\x1b[?1006h", 10000) && run.wait_sleeping(10000);
    screen.feed(run.output().substr(fed));
    fed = run.output().size();
    return ok;
  }
  bool type(const std::string& input) {
    const size_t mark = run.output().size();
    run.type(input);
    return run.wait_for([&] { return run.output().size() > mark; }, 5000) && settle();
  }
  // The first cell from the left of the picture's rows whose text begins
  // `text`; {-1, -1} when none does.
  std::pair<int, int> find(const std::string& text) const {
    for (int row = 0; row < screen.rows(); ++row) {
      const size_t at = screen.row_text(row).find(text);
      if (at != npos) return {column_of(row, at), row};
    }
    return {-1, -1};
  }
  // The screen column of byte `at` of a row's text (braille takes three).
  int column_of(int row, size_t at) const {
    const std::string line = screen.row_text(row);
    int col = 0;
    for (size_t i = 0; i < at; ++i) {
      if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) ++col;
    }
    return col;
  }

  PtyProgram run;
  VtermScreen screen;
  PictureLayout layout;
  size_t fed = 0;
};

class TerminalScreenTest : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override { write_file("OGIVE.DAT", kExampleJob); }
  ScratchDir dir;
};

// The menu, the labels and the readout as characters; the menu's text gone
// when it is hidden and back when shown; the readout's cells rewritten by a
// second click.
TEST_P(TerminalScreenTest, TextIsTextAtEverySize) {
  const auto [cols, rows] = GetParam();
  TerminalScreen t(dir.path(), cols, rows, {"TERM=xterm-256color", "COLORTERM=truecolor"});
  ASSERT_TRUE(t.settle());
  SCOPED_TRACE("the screen:\n" + t.screen.text());
  const char* menu[] = {"Exit (RL or Esc)", "Toggle menu (R)", "Redraw"};
  int last_row = -1;
  for (const char* line : menu) {
    const auto [col, row] = t.find(line);
    ASSERT_GE(row, 0) << line;
    EXPECT_EQ(col, t.layout.col) << line;  // at the picture's left edge
    EXPECT_GT(row, last_row) << line;      // each line on a row of its own, in order
    last_row = row;
    // In the menu's colour on the picture's black.
    const ScreenCell first = t.screen.cell(col, row);
    EXPECT_EQ(first.fg, standard_rgb(6)) << line;
    EXPECT_EQ(first.bg, 0x000000u) << line;
  }
  for (const char* label : {"stock diam = 1.000", "tool width = 0.100", "axial step = 0.100"}) {
    EXPECT_GE(t.find(label).second, 0) << label;
  }

  const std::string first_readout = known_readouts(cols).first;
  ASSERT_TRUE(t.type(click(t.layout, 200, 300)));
  const auto [readout_col, readout_row] = t.find(first_readout);
  EXPECT_GE(readout_row, 0) << first_readout << "\n" << t.screen.text();

  ASSERT_TRUE(t.type(click(t.layout, 400, 300, 2)));  // the menu hidden
  for (const char* line : menu) EXPECT_LT(t.find(line).second, 0) << line << "\n" << t.screen.text();
  ASSERT_TRUE(t.type(click(t.layout, 400, 300, 2)));  // and shown again
  for (const char* line : menu) EXPECT_GE(t.find(line).second, 0) << line << "\n" << t.screen.text();

  const std::string second_readout = known_readouts(cols).second;
  ASSERT_TRUE(t.type(click(t.layout, 500, 100)));
  EXPECT_EQ(t.find(second_readout), std::make_pair(readout_col, readout_row)) << t.screen.text();
  EXPECT_LT(t.find(first_readout).second, 0);
  t.run.type("\x1b");
  EXPECT_EQ(t.run.wait_exit(10000), 0);
}

// A readout longer than the room left of the picture's right edge (a job
// in large units): at 80x24 it runs on into the free cells right of the
// picture, whole; where no cell is free (a picture as wide as the terminal)
// it is cut, with the mark in its last cell.
// A readout in a row's text from `at`: sign, digits, '.', three digits.
size_t number_end(const std::string& row, size_t at) {
  if (at >= row.size() || (row[at] != '-' && row[at] != '+')) return std::string::npos;
  size_t k = at + 1;
  const size_t digits = k;
  while (k < row.size() && std::isdigit(static_cast<unsigned char>(row[k]))) ++k;
  if (k == digits || k + 4 > row.size() || row[k] != '.') return std::string::npos;
  for (size_t d = k + 1; d < k + 4; ++d) {
    if (!std::isdigit(static_cast<unsigned char>(row[d]))) return std::string::npos;
  }
  return k + 4;
}

// "x,y" whole, or "x," then the start of y cut by the mark.
bool row_has_readout(const std::string& row, bool cut) {
  for (size_t at = 0; at < row.size(); ++at) {
    const size_t comma = number_end(row, at);
    if (comma == std::string::npos || comma >= row.size() || row[comma] != ',') continue;
    if (!cut && number_end(row, comma + 1) != std::string::npos) return true;
    if (cut) {
      size_t k = comma + 1;
      if (k < row.size() && (row[k] == '-' || row[k] == '+')) ++k;
      while (k < row.size() && (std::isdigit(static_cast<unsigned char>(row[k])) || row[k] == '.')) ++k;
      if (row.compare(k, 3, "\xE2\x80\xA6") == 0) return true;
    }
  }
  return false;
}

TEST(TerminalScreenText, ALongReadoutUsesTheFreeCellsOrIsCutWithAMark) {
  ScratchDir dir;
  write_file("OGIVE.DAT", job_file("1000", "1", "100", "100", "750", "1000"));
  const struct {
    int cols, rows;
    bool spare;  // free cells right of the picture
  } cases[] = {{80, 24, true}, {40, 30, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.cols) + "x" + std::to_string(c.rows));
    TerminalScreen t(dir.path(), c.cols, c.rows, {"TERM=xterm-256color"});
    ASSERT_EQ(t.layout.col + t.layout.cols < c.cols, c.spare);
    ASSERT_TRUE(t.settle()) << t.run.output();
    ASSERT_TRUE(t.type(click(t.layout, 200, 300)));
    bool whole_found = false, cut_found = false;
    for (int row = 0; row < t.screen.rows(); ++row) {
      whole_found = whole_found || row_has_readout(t.screen.row_text(row), false);
      cut_found = cut_found || row_has_readout(t.screen.row_text(row), true);
    }
    EXPECT_EQ(whole_found, c.spare) << t.screen.text();
    EXPECT_EQ(cut_found, !c.spare) << t.screen.text();
    t.run.type("\x1b");
    EXPECT_EQ(t.run.wait_exit(10000), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, TerminalScreenTest,
                         ::testing::Values(std::make_pair(80, 24), std::make_pair(100, 40), std::make_pair(200, 60)),
                         [](const auto& size) {
                           return std::to_string(size.param.first) + "x" + std::to_string(size.param.second);
                         });

// A job with a line that --check flags: the first picture carries the note
// as a status line on the terminal's last row, from its first column.
TEST(TerminalNotice, AFlaggedJobSaysSoOnTheLastRow) {
  ScratchDir dir;
  write_file("OGIVE.DAT",
             "STARTOFDATA\nwt = 0.1\ntoolt = 1 ; HSS blade, low speeds\ndxd = 0.1\nogdiam = 0.75\n"
             "oglength = 1\n");
  TerminalScreen t(dir.path(), 100, 40, {"TERM=xterm-256color", "COLORTERM=truecolor"});
  ASSERT_TRUE(t.settle());
  const std::string notice = "1 line of OGIVE.DAT may not mean what it seems: see ogive --check";
  EXPECT_EQ(t.screen.row_text(39).rfind(notice, 0), 0u) << t.screen.text();
  t.run.type("\x1b");
  EXPECT_EQ(t.run.wait_exit(10000), 0);
}

// Terminals with fewer rows than the screen has lines of text: the menu's
// three lines whole, in order, on consecutive rows at the picture's left
// edge; each label whole or cut after a word, never written over by other
// text (a blank cell or the picture on either side of every run).
TEST(TerminalSmallScreen, TextNeverCoversText) {
  const char* menu[] = {"Exit (RL or Esc)", "Toggle menu (R)", "Redraw"};
  const std::string labels[] = {"stock diam = 1.000", "tool width = 0.100", "axial step = 0.100"};
  for (const auto& [cols, rows] : {std::pair{50, 15}, std::pair{60, 18}, std::pair{70, 20}}) {
    ScratchDir dir;
    write_file("OGIVE.DAT", kExampleJob);
    TerminalScreen t(dir.path(), cols, rows, {"TERM=xterm-256color", "COLORTERM=truecolor"});
    ASSERT_TRUE(t.settle());
    SCOPED_TRACE(std::to_string(cols) + "x" + std::to_string(rows) + ", the screen:\n" + t.screen.text());
    const auto ascii_after = [&](int row, int col) {
      const std::string line = t.screen.row_text(row);
      size_t byte = 0;
      for (int c = 0; byte < line.size(); ++byte) {
        if ((static_cast<unsigned char>(line[byte]) & 0xC0) != 0x80 && c++ == col) break;
      }
      return byte < line.size() ? line[byte] : ' ';
    };
    int menu_row = -1;
    for (const char* line : menu) {
      const auto [col, row] = t.find(line);
      ASSERT_GE(row, 0) << line;
      EXPECT_EQ(col, t.layout.col) << line;
      if (menu_row >= 0) {
        EXPECT_EQ(row, menu_row + 1) << line;  // the next row down
      }
      menu_row = row;
      const char next = ascii_after(row, col + static_cast<int>(std::string(line).size()));
      EXPECT_TRUE(next == ' ' || (next & 0x80) != 0) << line << " runs on into '" << next << "'";
    }
    for (const std::string& label : labels) {
      // The longest part of it on the screen, ending at a word.
      size_t shown = 0;
      for (size_t length = label.size(); length > 0 && shown == 0; --length) {
        const bool word_end = length == label.size() || label[length] == ' ';
        if (word_end && t.find(label.substr(0, length)).second >= 0) shown = length;
      }
      if (shown == 0) continue;  // left out: no room
      const auto [col, row] = t.find(label.substr(0, shown));
      const char before = col > 0 ? ascii_after(row, col - 1) : ' ';
      const char after = ascii_after(row, col + static_cast<int>(shown));
      EXPECT_TRUE(before == ' ' || (before & 0x80) != 0) << label << " after '" << before << "'";
      EXPECT_TRUE(after == ' ' || (after & 0x80) != 0) << label << " runs on into '" << after << "'";
    }
    t.run.type("\x1b");
    EXPECT_EQ(t.run.wait_exit(10000), 0);
  }
}

// A terminal whose entry cannot hide the cursor: the cursor waits in the
// bottom-right cell, not over the picture or after the readout.
TEST(TerminalCursor, ParkedWhereItCannotBeHidden) {
  ScratchDir dir;
  write_file("OGIVE.DAT", kExampleJob);
  TerminalScreen t(dir.path(), 80, 24, {"TERM=vt100"});
  ASSERT_TRUE(t.settle());
  EXPECT_EQ(t.screen.cursor(), std::make_pair(79, 23));
  ASSERT_TRUE(t.type(click(t.layout, 200, 300)));
  EXPECT_EQ(t.screen.cursor(), std::make_pair(79, 23));
  t.run.type("\x1b");
  EXPECT_EQ(t.run.wait_exit(10000), 0);
}

// No picture on this terminal (no terminal type, one without an entry, or
// the output going elsewhere): one line on standard error says so and how
// to end the run, once, and Esc ends it.
TEST(TerminalWithoutPicture, OneLineSaysWhyAndHowToEnd) {
  const struct {
    const char* term;
    bool output_piped;
  } cases[] = {{"dumb", false}, {"no-such-terminal", false}, {"xterm-256color", true}};
  for (const auto& each : cases) {
    SCOPED_TRACE(each.term);
    ScratchDir dir;
    write_file("OGIVE.DAT", kExampleJob);
    const std::string out = dir.path() + "/out.txt";
    PtyProgram run(dir.path(), kOgive, {std::string("TERM=") + each.term}, {}, [&] {
      if (!each.output_piped) return;
      const int file = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(file, 1);
    });
    ASSERT_TRUE(run.wait_sleeping(10000));
    const std::string line = std::string("no picture on this terminal (TERM=") + each.term +
                             "): press Esc to end, or run with --no-preview\r\n";
    EXPECT_EQ(run.output(), line);
    run.type("\x1b");
    EXPECT_EQ(run.wait_exit(10000), 0);
    const size_t first = run.output().find(line);
    EXPECT_EQ(first, 0u);
    EXPECT_EQ(run.output().find(line, first + 1), npos) << "said twice";
  }
}

}  // namespace
