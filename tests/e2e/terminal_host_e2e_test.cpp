// The program in a terminal without a display, as over SSH: a pseudo
// terminal plays the terminal. The terminal is taken and given back
// exactly, the picture arrives as symbols (or sixel where the terminal
// says so), only changes follow, clicks and keys work, and every way out
// leaves the report complete and the terminal as it was.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/terminal/terminal_layout.h"
#include "tests/e2e/pty_program.h"
#include "tests/e2e/terminal_cells.h"
#include "tests/support/report_oracle.h"
#include "tests/support/test_support.h"

namespace {

const std::string kOgive = OGIVE_BINARY_DIR "/ogive";
const std::string kDataWritten = "data written to: OGIVE.OUT\r\n";
const std::vector<std::string> kXterm = {"TERM=xterm-256color"};
constexpr PtySize kSize{120, 40};
constexpr size_t npos = std::string::npos;

// The picture's layout on that terminal, as the host works it out.
PictureLayout symbols_layout(PtySize size = kSize) {
  TerminalSize t;
  t.cols = size.cols;
  t.rows = size.rows;
  return lay_out_picture(PictureMode::kSymbols, t);
}

// An SGR mouse report (cells counted from 1) of a press and a release.
std::string click(std::pair<int, int> cell, int button = 0) {
  const std::string at = std::to_string(cell.first + 1) + ";" + std::to_string(cell.second + 1);
  return "\x1b[<" + std::to_string(button) + ";" + at + "M\x1b[<" + std::to_string(button) + ";" + at + "m";
}

// The cells a piece of output moves the cursor to (from 0).
std::set<std::pair<int, int>> cursor_moves(const std::string& bytes) {
  std::set<std::pair<int, int>> cells;
  for (size_t at = bytes.find("\x1b["); at != npos; at = bytes.find("\x1b[", at + 2)) {
    int row = 0, col = 0;
    char final = 0;
    if (std::sscanf(bytes.c_str() + at, "\x1b[%d;%d%c", &row, &col, &final) == 3 && final == 'H') {
      cells.insert({col - 1, row - 1});
    }
  }
  return cells;
}

bool has_braille(const std::string& bytes) {
  for (size_t i = 0; i + 1 < bytes.size(); ++i) {
    const auto b0 = static_cast<unsigned char>(bytes[i]), b1 = static_cast<unsigned char>(bytes[i + 1]);
    if (b0 == 0xE2 && b1 >= 0xA0 && b1 <= 0xA3) return true;  // U+2800 to U+28FF
  }
  return false;
}

// The terminal answers the device attributes query as a terminal without
// graphics does; other queries go unanswered.
void answer_as_text_terminal(PtyProgram& run) {
  run.answer = [&run](const std::string& piece) {
    if (piece.find("\x1b[c") != npos) run.type("\x1b[?62;1;6c");
  };
}

// Until the first picture is complete and the program waits for a click.
bool wait_picture(PtyProgram& run, int timeout_ms = 10000) {
  return run.wait_output("\x1b[?1006h", timeout_ms) && run.wait_sleeping(timeout_ms);
}

class TerminalHostTest : public ::testing::Test {
 protected:
  void SetUp() override { write_file("OGIVE.DAT", kExampleJob); }
  static std::string report_copies(int n) {
    std::string all;
    for (int i = 0; i < n; ++i) all += dos_lines(kExampleReport);
    return all;
  }
  ScratchDir dir;
};

TEST_F(TerminalHostTest, TakesTheTerminalAndGivesItBackExactly) {
  PtyProgram run(dir.path(), kOgive, kXterm, kSize);
  answer_as_text_terminal(run);
  const termios before = run.settings_given();
  ASSERT_TRUE(wait_picture(run));
  const termios during = run.settings();
  EXPECT_FALSE(during.c_lflag & (ECHO | ICANON));
  EXPECT_TRUE(during.c_lflag & ISIG);
  const std::string shown = run.output();
  const size_t alternate = shown.find("\x1b[?1049h");
  ASSERT_NE(alternate, npos);
  EXPECT_NE(shown.find("\x1b[?25l", alternate), npos);                          // the cursor hidden
  EXPECT_NE(shown.find("\x1b[?1000h\x1b[?1002h\x1b[?1006h", alternate), npos);  // the mouse on
  EXPECT_TRUE(has_braille(shown.substr(alternate)));

  run.type("\x1b");
  ASSERT_EQ(run.wait_exit(10000), 0);
  const std::string& all = run.output();
  const size_t mouse_off = all.find("\x1b[?1006l\x1b[?1002l\x1b[?1000l", alternate);
  const size_t cursor_on = all.find("\x1b[?25h", alternate);
  const size_t back = all.find("\x1b[?1049l", alternate);
  ASSERT_NE(mouse_off, npos);
  ASSERT_NE(cursor_on, npos);
  ASSERT_NE(back, npos);
  EXPECT_LT(mouse_off, back);
  EXPECT_EQ(all.find(kDataWritten), all.size() - kDataWritten.size());  // last, on the user's screen
  EXPECT_GT(all.find(kDataWritten), back);
  EXPECT_TRUE(same_settings(run.settings(), before));
  EXPECT_EQ(read_file("OGIVE.OUT"), report_copies(1));
}

// A terminal without an alternate screen (a Linux console, a VT100): the
// picture cannot be taken away, so it is cleared, and the closing line
// starts at the top left of a clean screen instead of after its last cell.
// No terminfo padding ("$<50>") shows.
TEST_F(TerminalHostTest, WithoutAnAlternateScreenThePictureIsCleared) {
  for (const char* term : {"TERM=linux", "TERM=vt100"}) {
    SCOPED_TRACE(term);
    PtyProgram run(dir.path(), kOgive, {term}, kSize);
    answer_as_text_terminal(run);
    const termios before = run.settings_given();
    ASSERT_TRUE(wait_picture(run));
    run.type("\x1b");
    ASSERT_EQ(run.wait_exit(10000), 0);
    const std::string& all = run.output();
    EXPECT_EQ(all.find("\x1b[?1049"), npos);
    EXPECT_EQ(all.find("$<"), npos);
    const size_t mouse_off = all.rfind("\x1b[?1006l\x1b[?1002l\x1b[?1000l");
    ASSERT_NE(mouse_off, npos);
    const std::string closing = "\x1b[H\x1b[J" + kDataWritten;
    EXPECT_EQ(all.find(closing, mouse_off), all.size() - closing.size());
    EXPECT_TRUE(same_settings(run.settings(), before));
  }
}

// A Wayland display named without the folder its socket is in
// (XDG_RUNTIME_DIR unset) cannot be reached: the window is not tried, and
// nothing but the picture comes before it.
TEST_F(TerminalHostTest, AnUnreachableWaylandDisplayIsNotTried) {
  PtyProgram run(dir.path(), kOgive, {"TERM=xterm-256color", "WAYLAND_DISPLAY=wayland-9", "XDG_RUNTIME_DIR"}, kSize);
  answer_as_text_terminal(run);
  ASSERT_TRUE(wait_picture(run));
  EXPECT_EQ(run.output().find("XDG_RUNTIME_DIR"), npos);
  EXPECT_EQ(run.output().find("error"), npos);
  run.type("\x1b");
  EXPECT_EQ(run.wait_exit(10000), 0);
}

// The cells that screen pixels x0..x1, y0..y1 (ends included) cover.
bool within(const std::set<std::pair<int, int>>& cells, const PictureLayout& layout, int x0, int y0, int x1, int y1) {
  const auto [c0, r0] = cell_nearest(layout, x0, y0);
  const auto [c1, r1] = cell_nearest(layout, x1, y1);
  for (const auto& [col, row] : cells) {
    if (col < c0 - 1 || col > c1 + 1 || row < r0 - 1 || row > r1 + 1) return false;
  }
  return !cells.empty();
}

// A left click shows the readout (15 cells at row 2, column 60: pixels
// 472 to 591, 16 to 31): the update touches those cells alone and is small.
// Right clicks hide and show the menu (pixels 0 to 160, 0 to 48).
TEST_F(TerminalHostTest, ClicksGiveTheReadoutAndToggleTheMenu) {
  PtyProgram run(dir.path(), kOgive, kXterm, kSize);
  answer_as_text_terminal(run);
  ASSERT_TRUE(wait_picture(run));
  const PictureLayout layout = symbols_layout();
  struct Step {
    const char* what;
    std::string input;
    int x0, y0, x1, y1;
  };
  const Step steps[] = {
      {"readout", click(cell_nearest(layout, 200, 300)), 472, 16, 591, 31},
      {"menu hidden", click(cell_nearest(layout, 400, 300), 2), 0, 0, 160, 48},
      {"menu shown", click(cell_nearest(layout, 400, 300), 2), 0, 0, 160, 48},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    const size_t mark = run.output().size();
    run.type(step.input);
    ASSERT_TRUE(run.wait_for([&] { return run.output().size() > mark; }, 5000));
    ASSERT_TRUE(run.wait_sleeping(10000));
    const std::string update = run.output().substr(mark);
    EXPECT_LT(update.size(), 2048u);
    EXPECT_TRUE(within(cursor_moves(update), layout, step.x0, step.y0, step.x1, step.y1));
  }
  run.type("\x1b");
  EXPECT_EQ(run.wait_exit(10000), 0);
  EXPECT_EQ(read_file("OGIVE.OUT"), report_copies(1));
}

// "Redraw" (the menu's third line) writes one more copy of the report;
// both buttons together end the run.
TEST_F(TerminalHostTest, RedrawAndBothButtons) {
  PtyProgram run(dir.path(), kOgive, kXterm, kSize);
  answer_as_text_terminal(run);
  ASSERT_TRUE(wait_picture(run));
  const PictureLayout layout = symbols_layout();
  // The same picture again: nothing changed, so nothing needs sending.
  run.type(click(cell_nearest(layout, 40, 40)));
  ASSERT_TRUE(run.wait_sleeping(10000));
  const std::string at = std::to_string(layout.col + 10) + ";" + std::to_string(layout.row + 10);
  run.type("\x1b[<0;" + at + "M\x1b[<2;" + at + "M\x1b[<2;" + at + "m\x1b[<0;" + at + "m");
  EXPECT_EQ(run.wait_exit(10000), 0);
  EXPECT_EQ(read_file("OGIVE.OUT"), report_copies(2));
  EXPECT_NE(run.output().find(kDataWritten), npos);
}

// A resize lays the picture out anew and sends all of it; clicks map
// through the new layout.
TEST_F(TerminalHostTest, AResizeRedrawsAllAtTheNewSize) {
  PtyProgram run(dir.path(), kOgive, kXterm, kSize);
  answer_as_text_terminal(run);
  ASSERT_TRUE(wait_picture(run));
  const size_t mark = run.output().size();
  const PtySize smaller{90, 30};
  run.resize(smaller);
  ASSERT_TRUE(run.wait_output("\x1b[2J", 5000, mark));
  ASSERT_TRUE(run.wait_sleeping(10000));
  const std::string redrawn = run.output().substr(mark);
  EXPECT_TRUE(has_braille(redrawn));
  const PictureLayout layout = symbols_layout(smaller);
  for (const auto& [col, row] : cursor_moves(redrawn)) {
    EXPECT_LT(col, smaller.cols);
    EXPECT_LT(row, smaller.rows);
  }
  const size_t before_click = run.output().size();
  run.type(click(cell_nearest(layout, 200, 300)));
  ASSERT_TRUE(run.wait_for([&] { return run.output().size() > before_click; }, 5000));
  ASSERT_TRUE(run.wait_sleeping(10000));
  EXPECT_TRUE(within(cursor_moves(run.output().substr(before_click)), layout, 472, 16, 591, 31));
  run.type("\x1b");
  EXPECT_EQ(run.wait_exit(10000), 0);
}

// The terminal closed or the link dropped, and a termination request: the
// exit path, the report complete, the terminal given back, and then the
// end by the signal (the closed terminal sends SIGHUP).
TEST_F(TerminalHostTest, HangUpAndTerminationLeaveTheReportAndTheTerminal) {
  for (const int signal : {SIGHUP, SIGTERM}) {
    SCOPED_TRACE(signal == SIGHUP ? "SIGHUP" : "SIGTERM");
    PtyProgram run(dir.path(), kOgive, kXterm, kSize);
    answer_as_text_terminal(run);
    const termios before = run.settings_given();
    ASSERT_TRUE(wait_picture(run));
    run.signal(signal);
    EXPECT_EQ(run.wait_exit(10000), 128 + signal);
    EXPECT_NE(run.output().find("\x1b[?1049l"), npos);
    EXPECT_NE(run.output().find(kDataWritten), npos);
    EXPECT_TRUE(same_settings(run.settings(), before));
    EXPECT_EQ(read_file("OGIVE.OUT"), report_copies(1));
  }
  PtyProgram gone(dir.path(), kOgive, kXterm, kSize);
  answer_as_text_terminal(gone);
  ASSERT_TRUE(wait_picture(gone));
  gone.hang_up();
  EXPECT_EQ(gone.wait_exit(10000), 128 + SIGHUP);
  EXPECT_EQ(read_file("OGIVE.OUT"), report_copies(1));
}

// Every way out of a run on the terminal host gives the modes back (the
// mouse reports off, the cursor shown, the alternate screen left) and the
// settings as they were, each with its own status: 0 for the ways out of
// the program's own, 128 + the signal's number for a signal.
TEST_F(TerminalHostTest, EveryWayOutGivesTheModesBack) {
  const PictureLayout layout = symbols_layout();
  const auto [col, row] = cell_nearest(layout, 300, 200);
  const std::string at = std::to_string(col + 1) + ";" + std::to_string(row + 1);
  const struct {
    const char* name;
    std::string keys;  // typed, or
    int signal;        // sent
    int status;
  } ways[] = {
      {"Esc", "\x1b", 0, 0},
      {"both buttons", "\x1b[<0;" + at + "M\x1b[<2;" + at + "M\x1b[<2;" + at + "m\x1b[<0;" + at + "m", 0, 0},
      {"the menu's Exit", click(cell_nearest(layout, 40, 6)), 0, 0},  // text row 1 of the menu
      {"SIGTERM", "", SIGTERM, 128 + SIGTERM},
      {"SIGINT", "", SIGINT, 128 + SIGINT},
      {"SIGHUP", "", SIGHUP, 128 + SIGHUP},
      {"SIGQUIT", "", SIGQUIT, 128 + SIGQUIT},
      {"SIGUSR1", "", SIGUSR1, 128 + SIGUSR1},
      {"SIGSEGV", "", SIGSEGV, 128 + SIGSEGV},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    PtyProgram run(dir.path(), kOgive, kXterm, kSize);
    answer_as_text_terminal(run);
    const termios before = run.settings_given();
    ASSERT_TRUE(wait_picture(run));
    const size_t mark = run.output().size();
    if (way.signal != 0) {
      run.signal(way.signal);
    } else {
      run.type(way.keys);
    }
    EXPECT_EQ(run.wait_exit(10000), way.status);
    const std::string& all = run.output();
    for (const char* mode : {"\x1b[?1006l\x1b[?1002l\x1b[?1000l", "\x1b[?25h", "\x1b[?1049l"}) {
      EXPECT_NE(all.find(mode, mark), npos) << testing::PrintToString(std::string(mode));
    }
    EXPECT_TRUE(same_settings(run.settings(), before));
  }
}

// A terminal that answers nothing at all still gets the picture, as
// symbols, soon after the queries have waited their time.
TEST_F(TerminalHostTest, ATerminalThatAnswersNothingGetsSymbolsSoon) {
  const auto start = std::chrono::steady_clock::now();
  PtyProgram run(dir.path(), kOgive, kXterm, kSize);
  ASSERT_TRUE(run.wait_for([&] { return has_braille(run.output()); }, 10000));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  ASSERT_TRUE(run.wait_sleeping(10000));
  // Nothing of the picture protocols was sent to it.
  EXPECT_EQ(run.output().find("\x1bP"), npos);
  EXPECT_EQ(run.output().find("\x1b_G"), npos);
  run.type("\x1b");
  EXPECT_EQ(run.wait_exit(10000), 0);
}

// A terminal that answers with sixel and says its size in pixels gets the
// picture as one sixel image, and mouse reports in pixels where it offers
// them; a click's update is one small image over the readout.
TEST_F(TerminalHostTest, ASixelTerminalGetsPixels) {
  constexpr PtySize kPixels{120, 40, 120 * 8, 40 * 16};  // 960x640: scale 1
  PtyProgram run(dir.path(), kOgive, kXterm, kPixels);
  run.answer = [&run](const std::string& piece) {
    if (piece.find("\x1b[?1016$p") != npos) run.type("\x1b[?1016;2$y");
    if (piece.find("\x1b[c") != npos) run.type("\x1b[?62;4;6c");
  };
  ASSERT_TRUE(wait_picture(run));
  const std::string first = run.output();
  const size_t image = first.find("\x1bP");
  ASSERT_NE(image, npos);
  EXPECT_NE(first.find("\x1b[?1016h"), npos);
  EXPECT_FALSE(has_braille(first));
  EXPECT_LT(first.size(), 200u * 1024);
  // Pixel (200, 300) of the screen, 1-based terminal pixels.
  TerminalSize t{kPixels.cols, kPixels.rows, 8, 16};
  const PictureLayout layout = lay_out_picture(PictureMode::kSixel, t);
  ASSERT_EQ(layout.mode, PictureMode::kSixel);
  const std::string at = std::to_string(layout.col * 8 + 200 + 1) + ";" + std::to_string(layout.row * 16 + 300 + 1);
  const size_t mark = run.output().size();
  run.type("\x1b[<0;" + at + "M\x1b[<0;" + at + "m");
  ASSERT_TRUE(run.wait_for([&] { return run.output().size() > mark; }, 5000));
  ASSERT_TRUE(run.wait_sleeping(10000));
  const std::string update = run.output().substr(mark);
  EXPECT_LT(update.size(), 2048u);
  EXPECT_NE(update.find("\x1bP"), npos);
  const auto moves = cursor_moves(update);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves.begin()->second, layout.row + 1);  // text row 2 at 16 pixels a cell
  run.type("\x1b");
  EXPECT_EQ(run.wait_exit(10000), 0);
  EXPECT_EQ(read_file("OGIVE.OUT"), report_copies(1));
}

// A long drawing (some two million passes, about a second) is shown as it
// grows, and a termination request in the middle of it still ends the run
// through its exit path.
TEST_F(TerminalHostTest, ALongDrawingGrowsOnScreenAndStaysInterruptible) {
  const std::string job = job_file("1", "1", "0.1", "5e-7", "0.75", "1");
  write_file("OGIVE.DAT", job);
  PtyProgram run(dir.path(), kOgive, kXterm, kSize);
  int pictures = 0;
  run.answer = [&run, &pictures](const std::string& piece) {
    if (piece.find("\x1b[c") != npos) run.type("\x1b[?62;1;6c");
    if (has_braille(piece)) ++pictures;
  };
  ASSERT_TRUE(run.wait_for([] { return read_file("OGIVE.OUT").size() > 100000; }, 20000));
  run.pump(300);
  EXPECT_GE(pictures, 3);
  run.signal(SIGTERM);
  EXPECT_EQ(run.wait_exit(20000), 128 + SIGTERM);
  EXPECT_NE(run.output().find("\x1b[?1049l"), npos);
  EXPECT_GT(read_file("OGIVE.OUT").size(), 1000000u);
}

// The middle button beeps (the terminal's bell) and the run goes on;
// Ctrl-Z is a key like any other, so the program is never stopped with the
// terminal taken; a crash still gives the terminal back before the process
// dies of it.
TEST_F(TerminalHostTest, BellSuspendKeyAndCrash) {
  PtyProgram run(dir.path(), kOgive, kXterm, kSize);
  answer_as_text_terminal(run);
  const termios before = run.settings_given();
  ASSERT_TRUE(wait_picture(run));
  size_t mark = run.output().size();
  run.type(click(cell_nearest(symbols_layout(), 300, 200), 1));
  ASSERT_TRUE(run.wait_output("\a", 5000, mark));
  mark = run.output().size();
  run.type("\x1a");
  ASSERT_TRUE(run.wait_sleeping(10000));  // asleep, waiting: not stopped
  EXPECT_EQ(run.output().find(kDataWritten), npos);
  run.signal(SIGSEGV);
  EXPECT_EQ(run.wait_exit(10000), 128 + SIGSEGV);
  EXPECT_NE(run.output().find("\x1b[?1049l", mark), npos);
  EXPECT_NE(run.output().find("\x1b[?1006l", mark), npos);
  EXPECT_TRUE(same_settings(run.settings(), before));
}

// A terminal that knows the kitty protocol (the environment names one and
// it answers the protocol's query) gets the picture as PNG images.
TEST_F(TerminalHostTest, AKittyTerminalGetsImages) {
  constexpr PtySize kPixels{120, 40, 120 * 8, 40 * 16};
  PtyProgram run(dir.path(), kOgive, {"TERM=xterm-256color", "KITTY_WINDOW_ID=1"}, kPixels);
  run.answer = [&run](const std::string& piece) {
    if (piece.find("\x1b_Gi=31,") != npos) run.type("\x1b_Gi=31;OK\x1b\\");
    if (piece.find("\x1b[c") != npos) run.type("\x1b[?62;c");
  };
  ASSERT_TRUE(wait_picture(run));
  const std::string first = run.output();
  EXPECT_NE(first.find("\x1b_Ga=T,f=100,t=d,q=2,C=1,c=80,r=30,"), npos);
  EXPECT_LT(first.size(), 40u * 1024);
  const size_t mark = first.size();
  run.type(click(cell_nearest(lay_out_picture(PictureMode::kKitty, {120, 40, 8, 16}), 200, 300)));
  ASSERT_TRUE(run.wait_for([&] { return run.output().size() > mark; }, 5000));
  ASSERT_TRUE(run.wait_sleeping(10000));
  EXPECT_LT(run.output().size() - mark, 2048u);
  run.type("\x1b");
  EXPECT_EQ(run.wait_exit(10000), 0);
}

}  // namespace
