// Which libraries a run loads: the window's (SDL2, Xlib and what they pull
// in) and the terminal pictures' (libchafa, GLib) only when a run
// shows a window or draws a terminal picture, terminfo only for a
// terminal, libpng (and its zlib) only for a PNG written, the shop sheet's (cairo and
// what it pulls in, FreeType, libpaper) only for --sheet, as the dynamic
// loader itself lists them (LD_DEBUG=libs). A library that cannot be loaded
// is said, and the run goes on without what it gives; a sheet without its
// libraries is not made.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <png.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/pty_program.h"
#include "tests/support/display_socket.h"
#include "tests/support/report_oracle.h"
#include "tests/support/run_program.h"
#include "tests/support/test_support.h"

namespace {

constexpr size_t npos = std::string::npos;

// What the window and the pictures load; none of it is needed to compute,
// write the report or keep the picture in memory.
const char* const kDisplayAndPictureLibraries[] = {"libSDL2",  "libX11",    "libxcb",   "libwayland",
                                                   "libpulse", "libasound", "libchafa", "libglib"};
// What the shop sheet loads: cairo and the libraries it pulls in, FreeType,
// libpaper.
const char* const kSheetLibraries[] = {"libcairo", "libfreetype", "libpaper", "libfontconfig", "libpixman"};
// What the terminal's capabilities and the PNG writer load.
const char* const kTerminalLibraries[] = {"libtinfo"};
const char* const kPngLibraries[] = {"libpng16", "libz."};

TEST(LibraryLoading, RunsThatShowNothingLoadNoDisplayOrPictureLibrary) {
  ScratchDir dir;
  write_file("OGIVE.DAT", kExampleJob);
  const struct {
    const char* program;
    const char* args;
    bool writes_png;
  } cases[] = {
      {"ogive", "", false},                               // headless: no display, no terminal
      {"ogive", "--check", false},                        // the job explained
      {"ogive", "--help", false},                         // the usage
      {"ogive-script", "input.script events.log", true},  // drawn, clicked and snapped into a PNG
  };
  write_file("input.script", script_click(200, 300, 1) + "snap shot.png\nkey 27\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " " + c.args);
    const ProgramRun run = run_built_program(dir.path(), c.program, c.args, "export LD_DEBUG=libs; ");
    EXPECT_EQ(run.status, 0) << run.err;
    // The loader did list what it loaded: the program's own libraries.
    ASSERT_NE(run.err.find("calling init: "), npos) << run.err;
    EXPECT_NE(run.err.find("libstdc++.so"), npos);
    for (const char* library : kDisplayAndPictureLibraries) EXPECT_EQ(run.err.find(library), npos) << library;
    for (const char* library : kSheetLibraries) EXPECT_EQ(run.err.find(library), npos) << library;
    for (const char* library : kTerminalLibraries) EXPECT_EQ(run.err.find(library), npos) << library;
    for (const char* library : kPngLibraries) EXPECT_EQ(run.err.find(library) != npos, c.writes_png) << library;
  }
  EXPECT_TRUE(file_exists("shot.png"));
}

// The sheet does load its libraries (so the names above are the loader's),
// and not the window's or the pictures' own (cairo itself pulls in Xlib and
// xcb).
TEST(LibraryLoading, TheSheetLoadsItsLibrariesAndNoWindowOrPictureLibrary) {
  ScratchDir dir;
  write_file("OGIVE.DAT", kExampleJob);
  const ProgramRun run = run_built_program(dir.path(), "ogive", "--sheet", "export LD_DEBUG=libs; ");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(file_exists("OGIVE.PDF"));
  for (const char* library : kSheetLibraries) EXPECT_NE(run.err.find(library), npos) << library;
  for (const char* library : {"libSDL2", "libchafa", "libglib"}) {
    EXPECT_EQ(run.err.find(library), npos) << library;
  }
}

// A folder named first in LD_LIBRARY_PATH holding a library's file that
// cannot be used: an empty file (no library at all), or another library
// under its name (the calls are not there).
class MissingLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    write_file("OGIVE.DAT", kExampleJob);
    mkdir("libs", 0755);
  }
  std::string libs() const { return "LD_LIBRARY_PATH=" + dir.path() + "/libs"; }
  static void break_library(const std::string& soname) { write_file("libs/" + soname, ""); }
  static void replace_library(const std::string& soname) {
    Dl_info libpng{};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&png_access_version_number), &libpng), 0);
    write_file("libs/" + soname, read_file(libpng.dli_fname));
  }
  // Esc once the program waits, then the report as always.
  static void expect_normal_end(PtyProgram& run) {
    ASSERT_TRUE(run.wait_sleeping(10000));
    run.type("\x1b");
    EXPECT_EQ(run.wait_exit(10000), 0) << run.output();
    EXPECT_EQ(read_file("OGIVE.OUT"), dos_lines(kExampleReport));
    EXPECT_NE(run.output().find("data written to: OGIVE.OUT"), npos);
  }
  ScratchDir dir;
};

// No window's library with a display named (one that answers): headless (no terminal type
// known here), keys from the terminal.
TEST_F(MissingLibraryTest, NoWindowLibraryMeansNoWindow) {
  break_library("libSDL2-2.0.so.0");
  const DisplaySocket display(true);
  PtyProgram run(dir.path(), OGIVE_BINARY_DIR "/ogive", {libs(), "DISPLAY=" + display.display(), "TERM"});
  ASSERT_TRUE(run.wait_output("no window; the run goes on in the terminal, or headless", 10000)) << run.output();
  EXPECT_NE(run.output().find("ogive: cannot load libSDL2-2.0.so.0 ("), npos);
  expect_normal_end(run);
}

// No terminfo library: the terminal's type cannot be known, so the run
// goes on as a headless one, the reason said, keys from the terminal.
TEST_F(MissingLibraryTest, NoTerminfoLibraryMeansNoTerminalPicture) {
  break_library("libtinfo.so.6");
  PtyProgram run(dir.path(), OGIVE_BINARY_DIR "/ogive", {libs(), "TERM=xterm-256color"});
  ASSERT_TRUE(run.wait_output("the terminal's type is not known", 10000)) << run.output();
  EXPECT_NE(run.output().find("ogive: cannot load libtinfo.so.6 ("), npos);
  expect_normal_end(run);
}

// No libchafa: nothing can be shown in the terminal; the terminal is left
// as it is, the reason on it, and the run goes on as a headless one.
TEST_F(MissingLibraryTest, NoPictureLibraryMeansNoPicture) {
  break_library("libchafa.so.0");
  PtyProgram run(dir.path(), OGIVE_BINARY_DIR "/ogive", {libs(), "TERM=xterm-256color"});
  run.answer = [&run](const std::string& piece) {
    if (piece.find("\x1b[c") != npos) run.type("\x1b[?62;1;6c");
  };
  ASSERT_TRUE(
      run.wait_output("no picture in the terminal; the report is written as always, and Esc ends the run", 10000))
      << run.output();
  EXPECT_NE(run.output().find("ogive: cannot load libchafa.so.0 ("), npos);
  expect_normal_end(run);
  EXPECT_EQ(run.output().find("\x1b[?1049h"), npos);  // the screen never taken
}

// Pixels need neither libchafa nor GLib: with both broken, sixel and kitty
// chosen on a terminal of 140x40 cells of an assumed 8x16 pixels still take
// the screen and draw the picture, and nothing is said of the libraries.
TEST_F(MissingLibraryTest, PixelsNeedNoSymbolLibrary) {
  break_library("libchafa.so.0");
  break_library("libglib-2.0.so.0");
  for (const char* picture : {"sixel", "kitty"}) {
    SCOPED_TRACE(picture);
    PtyProgram run(dir.path(), OGIVE_BINARY_DIR "/ogive",
                   {libs(), "TERM=xterm-256color", std::string("OGIVE_TERMINAL_PICTURE=") + picture}, PtySize{140, 40});
    run.answer = [&run](const std::string& piece) {
      if (piece.find("\x1b[c") != npos) run.type("\x1b[?62;1;6c");
    };
    const std::string image = std::string(picture) == "sixel" ? "\x1bP0;1;0q" : "\x1b_Ga=T";
    ASSERT_TRUE(run.wait_output(image, 10000)) << run.output();
    EXPECT_NE(run.output().find("\x1b[?1049h"), npos);  // the screen taken
    EXPECT_EQ(run.output().find("cannot load"), npos) << run.output();
    expect_normal_end(run);
  }
}

// A sheet without its libraries is not made: which one is missing and why
// on standard error, the failure as any sheet's, an older sheet kept and
// nothing else left.
TEST_F(MissingLibraryTest, NoSheetLibraryMeansNoSheet) {
  const struct {
    const char* broken;  // the file in libs/
    bool empty;          // else another library under its name
    std::string err;     // how standard error begins
  } cases[] = {
      {"libcairo.so.2", true, "ogive: OGIVE.PDF: cannot load libcairo.so.2 (" + dir.path() + "/libs/libcairo.so.2: "},
      // cairo itself needs FreeType: the loader says which file it met.
      {"libfreetype.so.6", true,
       "ogive: OGIVE.PDF: cannot load libcairo.so.2 (" + dir.path() + "/libs/libfreetype.so.6: "},
      {"libpaper.so.1", false,
       "ogive: OGIVE.PDF: cannot load libpaper.so.1 (" + dir.path() +
           "/libs/libpaper.so.1: "
           "undefined symbol: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.broken);
    std::filesystem::remove_all("libs");
    mkdir("libs", 0755);
    if (c.empty) {
      break_library(c.broken);
    } else {
      replace_library(c.broken);
    }
    std::filesystem::remove_all("job");
    mkdir("job", 0755);
    write_file("job/OGIVE.DAT", kExampleJob);
    write_file("job/OGIVE.PDF", "an older sheet\n");
    const ProgramRun run = run_built_program(dir.path(), "ogive", "--sheet job", "export " + libs() + "; ");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "FAILED TO WRITE SHEET FILE: OGIVE.PDF\n");
    EXPECT_EQ(run.err.rfind(c.err, 0), 0u) << run.err;
    EXPECT_EQ(read_file("job/OGIVE.PDF"), "an older sheet\n");
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator("job")) files.push_back(entry.path().filename());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"OGIVE.DAT", "OGIVE.PDF"}));
  }
}

}  // namespace
