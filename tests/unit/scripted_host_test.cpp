// The scripted host: reading scripts, taking one line per waiting poll,
// the end of the script, snapshots and the event log.
#include "platform/host/scripted/scripted_host.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "os/exit_guard.h"
#include "tests/support/png_reader.h"
#include "tests/support/test_support.h"

namespace {

using Kind = ScriptCommand::Kind;

// One script line and the single command it must parse into. Members that a kind has no use for
// are expected to be 0 or an empty name, so the parser may not leave stray values in them.
struct GoodLine {
  const char* line;
  Kind kind;
  int x, y;
  unsigned value;
  const char* file;
};

// Coordinates are not held to the 640 by 480 screen here: -5 and 9999 come through unchanged. A
// mask may combine buttons up to 7, which is 1 + 2 + 4. A carriage return at the end is dropped,
// and a snap name loses the blanks around it but keeps those inside.
TEST(ScriptReading, GoodLines) {
  const GoodLine cases[] = {
      {"move 10 20", Kind::kMove, 10, 20, 0, ""},
      {"  move\t-5   9999  ", Kind::kMove, -5, 9999, 0, ""},
      {"press 1", Kind::kPress, 0, 0, 1, ""},
      {"press 7", Kind::kPress, 0, 0, 7, ""},
      {"release 3", Kind::kRelease, 0, 0, 3, ""},
      {"key 0", Kind::kKey, 0, 0, 0, ""},
      {"key 255", Kind::kKey, 0, 0, 255, ""},
      {"key 27\r", Kind::kKey, 0, 0, 27, ""},
      {"snap out.png", Kind::kSnap, 0, 0, 0, "out.png"},
      {"snap  my shots/first one.png  ", Kind::kSnap, 0, 0, 0, "my shots/first one.png"},
  };
  for (const GoodLine& c : cases) {
    std::istringstream in(c.line);
    std::vector<ScriptCommand> commands;
    std::string error;
    ASSERT_TRUE(parse_script(in, "s", commands, error)) << c.line << ": " << error;
    // Checked with ASSERT because commands[0] is read next, which an empty vector could not
    // survive.
    ASSERT_EQ(commands.size(), 1u) << c.line;
    EXPECT_EQ(commands[0].kind, c.kind) << c.line;
    EXPECT_EQ(commands[0].x, c.x) << c.line;
    EXPECT_EQ(commands[0].y, c.y) << c.line;
    EXPECT_EQ(commands[0].value, c.value) << c.line;
    EXPECT_EQ(commands[0].file, c.file) << c.line;
  }
}

TEST(ScriptReading, BlankAndCommentLinesAreSkippedButCounted) {
  std::istringstream in("\n# a comment\n   \t\n  # indented comment\nmove 1 2\n\nkey 65\n");
  std::vector<ScriptCommand> commands;
  std::string error;
  ASSERT_TRUE(parse_script(in, "s", commands, error)) << error;
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[1].kind, Kind::kKey);

  // The fourth line is the faulty one, after two empty lines and a comment. The message quotes it
  // with its indentation, hence the three spaces before "jump".
  std::istringstream bad("\n# comment\n\n  jump 1\n");
  EXPECT_FALSE(parse_script(bad, "t.script", commands, error));
  EXPECT_EQ(error, "t.script:4: unknown command:   jump 1");
}

// The number of words is checked before their values, so "move 1 2 # trailing" fails for its
// count: a comment has to be a line of its own. Numbers are plain decimal integers, which rules
// out 0x1b, and one too large for an int is refused rather than wrapped. The quoted line keeps
// trailing blanks but not a carriage return.
TEST(ScriptReading, BadLinesNameTheScriptLineAndWhatIsWrong) {
  const std::pair<const char*, const char*> cases[] = {
      {"jump", "unknown command: jump"},
      {"Move 1 2", "unknown command: Move 1 2"},
      {"move 1", "move takes X and Y: move 1"},
      {"move 1 2 3", "move takes X and Y: move 1 2 3"},
      {"move 1 y", "X and Y must be integers: move 1 y"},
      {"move 1.5 2", "X and Y must be integers: move 1.5 2"},
      {"move 99999999999 2", "X and Y must be integers: move 99999999999 2"},
      {"move 1 2 # trailing", "move takes X and Y: move 1 2 # trailing"},
      {"press", "press and release take one MASK: press"},
      {"press 0", "MASK must be 1 to 7: press 0"},
      {"press 8", "MASK must be 1 to 7: press 8"},
      {"release -1", "MASK must be 1 to 7: release -1"},
      {"release 1 2", "press and release take one MASK: release 1 2"},
      {"key", "key takes one CODE: key"},
      {"key 256", "CODE must be 0 to 255: key 256"},
      {"key x", "CODE must be 0 to 255: key x"},
      {"key 0x1b", "CODE must be 0 to 255: key 0x1b"},
      {"snap", "snap takes a FILE: snap"},
      {"snap   ", "snap takes a FILE: snap   "},
      {"snap\r", "snap takes a FILE: snap"},
  };
  for (const auto& [line, message] : cases) {
    std::istringstream in(std::string("move 0 0\n") + line + "\n");
    std::vector<ScriptCommand> commands;
    std::string error;
    EXPECT_FALSE(parse_script(in, "run.txt", commands, error)) << line;
    EXPECT_EQ(error, std::string("run.txt:2: ") + message);
  }
}

class ScriptedHostTest : public ::testing::Test {
 protected:
  // The host for a script text; snap names in it are relative to dir.
  std::unique_ptr<ScriptedHost> host_for(const std::string& text, const char* log = nullptr) {
    // Writes the text to script.txt in the scratch directory and opens a host on it. If opening
    // fails the result is null and the failure is only recorded, so each test must check the
    // pointer before using it.
    std::string script = (dir / "script.txt").string();
    // The temporary stream is closed at the end of this statement, so the whole script is on disk
    // before open reads it.
    std::ofstream(script) << text;
    std::string error;
    auto made = ScriptedHost::open(script, log, &error);
    EXPECT_TRUE(made) << error;
    return made;
  }

  ScratchDir scratch;
  // Must stay below scratch: members are initialised in order of declaration, and this one takes
  // its path from scratch.
  std::filesystem::path dir = scratch.path();
};

TEST_F(ScriptedHostTest, EachWaitingPollTakesOneLineAndSnapsRideAlong) {
  std::string shot = (dir / "shot.png").string();
  auto h = host_for("move 10 20\nsnap " + shot + "\npress 1\nrelease 1\n");
  ASSERT_TRUE(h);
  // The pointer starts at x 320, the middle of a 640 pixel wide screen, and stays there until a
  // line is taken.
  PointerState p = h->poll_pointer(false);  // not waiting: takes nothing
  EXPECT_EQ(p.x, 320);
  p = h->poll_pointer(true);
  EXPECT_EQ(p.x, 10);
  EXPECT_EQ(p.y, 20);
  EXPECT_EQ(p.buttons, 0u);
  EXPECT_FALSE(std::filesystem::exists(shot));
  p = h->poll_pointer(true);  // the snap, then the press as the line taken
  EXPECT_TRUE(std::filesystem::exists(shot));
  EXPECT_FALSE(h->snapshot_failed());
  EXPECT_EQ(p.buttons, 1u);
  EXPECT_EQ(h->poll_pointer(false).buttons, 1u);
  EXPECT_EQ(h->poll_pointer(true).buttons, 0u);
  EXPECT_FALSE(h->key_waiting());
  // The fourth waiting poll finds no line left, and only now is a key on offer. This final Esc
  // (27) is not used up by reading it, so a program that asks for several keys on its way out gets
  // one each time.
  h->poll_pointer(true);  // used up
  EXPECT_TRUE(h->key_waiting());
  EXPECT_EQ(h->read_key(), 27);
  EXPECT_TRUE(h->key_waiting());
  EXPECT_EQ(h->read_key(), 27);
}

TEST_F(ScriptedHostTest, TheEndOfTheScriptReleasesEveryButton) {
  auto h = host_for("press 3\npress 4\n");
  ASSERT_TRUE(h);
  h->poll_pointer(true);
  // Presses add to the buttons already held: 3 | 4 = 7. No line of the script releases them, so
  // the 0 of the next poll comes from reaching the end.
  EXPECT_EQ(h->poll_pointer(true).buttons, 7u);
  EXPECT_EQ(h->poll_pointer(true).buttons, 0u);
  EXPECT_TRUE(h->key_waiting());
}

TEST_F(ScriptedHostTest, AnEmptyScriptEndsAtTheFirstWait) {
  auto h = host_for("# nothing to do\n");
  ASSERT_TRUE(h);
  // Even with no commands at all, the end is noticed by a waiting poll and not when the script is
  // opened.
  EXPECT_FALSE(h->key_waiting());
  h->poll_pointer(true);
  EXPECT_TRUE(h->key_waiting());
  EXPECT_EQ(h->read_key(), 27);
}

TEST_F(ScriptedHostTest, KeysWaitInOrderAndQueuedOnesComeBeforeTheFinalEsc) {
  auto h = host_for("key 65\nkey 0\nkey 59\n");
  ASSERT_TRUE(h);
  EXPECT_FALSE(h->key_waiting());
  // Reading without a waiting key gives 27 too, while key_waiting still says false; the queue is
  // not disturbed and 65 arrives as usual below.
  EXPECT_EQ(h->read_key(), 27);  // nothing queued: never blocks
  h->poll_pointer(true);
  ASSERT_TRUE(h->key_waiting());
  EXPECT_EQ(h->read_key(), 65);
  EXPECT_FALSE(h->key_waiting());
  h->poll_pointer(true);
  h->poll_pointer(true);
  // Keys 0 and 59 are both still queued when the script ends. They must come out first, in script
  // order, and a code of 0 counts as a real key.
  h->poll_pointer(true);  // used up
  EXPECT_EQ(h->read_key(), 0);
  EXPECT_EQ(h->read_key(), 59);
  EXPECT_EQ(h->read_key(), 27);
}

// A press line carries no position, so its poll shows the place of the warp. A move sets the
// position outright and is not added to the warp: 5, 6 and not 105, 206.
TEST_F(ScriptedHostTest, WarpMovesThePointerUntilTheNextMove) {
  auto h = host_for("press 1\nmove 5 6\n");
  ASSERT_TRUE(h);
  h->warp_pointer(100, 200);
  PointerState p = h->poll_pointer(true);
  EXPECT_EQ(p.x, 100);
  EXPECT_EQ(p.y, 200);
  p = h->poll_pointer(true);
  EXPECT_EQ(p.x, 5);
  EXPECT_EQ(p.y, 6);
}

// A palette entry holds red in its lowest byte, then green, then blue, each from 0 to 63. A level
// v becomes v * 255 / 63, rounded: 63 gives 255, 42 gives 170 and 1 gives 4.
TEST_F(ScriptedHostTest, SnapshotShowsTheLastFrameWithSixBitLevelsScaled) {
  std::string shot = (dir / "frame.png").string();
  auto h = host_for("snap " + shot + "\n");
  ASSERT_TRUE(h);
  std::vector<uint8_t> pixels(640 * 480, 0);
  uint32_t palette[16] = {};
  palette[1] = 0x002A3F00;   // R 0, G 63, B 42
  palette[15] = 0x003F0120;  // R 32, G 1, B 63: 32 rounds up to 130
  pixels[0] = 1;
  // Index 641 is the second pixel of the second row, 640 + 1. Together with the first and last
  // pixels it would reveal a wrong row length or a lost edge.
  pixels[641] = 15;
  pixels[640 * 480 - 1] = 1;
  h->frame_changed(pixels.data(), palette);
  // The snap is the only line, so this poll writes the picture from the frame handed over above
  // and then reaches the end of the script.
  h->poll_pointer(true);

  std::vector<uint8_t> rgb(640 * 480 * 3, 0);
  for (size_t i : {size_t{0}, size_t{640 * 480 - 1}}) {
    rgb[3 * i] = 0;
    rgb[3 * i + 1] = 255;
    rgb[3 * i + 2] = 170;
  }
  rgb[3 * 641] = 130;
  rgb[3 * 641 + 1] = 4;
  rgb[3 * 641 + 2] = 255;
  RgbImage image;
  ASSERT_TRUE(read_png_rgb(shot, &image));
  EXPECT_EQ(image.width, 640);
  EXPECT_EQ(image.height, 480);
  EXPECT_EQ(image.rgb, rgb);
}

TEST_F(ScriptedHostTest, ASnapThatCannotBeWrittenIsReportedAndTheRunGoesOn) {
  std::string bad = (dir / "missing" / "x.png").string();
  std::string good = (dir / "good.png").string();
  // Comments and blank lines count: the snap stands on line 3.
  auto h = host_for("# a bad snap\n\nsnap " + bad + "\nmove 1 1\nsnap " + good + "\nmove 2 2\n");
  ASSERT_TRUE(h);
  EXPECT_FALSE(h->snapshot_failed());
  ::testing::internal::CaptureStderr();
  // The failed snap does not use up the poll: the same call goes on to the move and returns x 1.
  PointerState p = h->poll_pointer(true);
  std::string stderr_text = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(stderr_text, "ogive-script: " + (dir / "script.txt").string() + ":3: cannot write the snapshot " + bad +
                             ": No such file or directory\n");
  EXPECT_EQ(p.x, 1);
  EXPECT_TRUE(h->snapshot_failed());
  // The next snapshot is written all the same, and the failure is kept.
  EXPECT_EQ(h->poll_pointer(true).x, 2);
  EXPECT_TRUE(std::filesystem::exists(good));
  EXPECT_TRUE(h->snapshot_failed());
}

TEST_F(ScriptedHostTest, RelativeSnapNamesAreTakenFromTheCurrentDirectory) {
  auto h = host_for("snap rel.png\n");
  ASSERT_TRUE(h);
  // The directory changes only after the host is open, so the name must be resolved when the snap
  // runs. The current directory belongs to the whole process, so it is put back before the check,
  // which uses a full path.
  std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  h->poll_pointer(true);
  std::filesystem::current_path(before);
  EXPECT_TRUE(std::filesystem::exists(dir / "rel.png"));
}

TEST_F(ScriptedHostTest, ATerminationRequestEndsTheScriptAtOnce) {
  auto h = host_for("key 65\npress 1\npress 2\n");
  ASSERT_TRUE(h);
  h->poll_pointer(true);
  h->poll_pointer(true);
  // Signal handlers are shared by the whole process, so those of the test runner are saved here
  // and put back at the end.
  struct sigaction runner_interrupt {
  }, runner_terminate{};
  sigaction(SIGINT, nullptr, &runner_interrupt);
  sigaction(SIGTERM, nullptr, &runner_terminate);
  exit_guard_install();
  // raise returns only after the handler has run, so the request is in place before the next poll.
  std::raise(SIGTERM);
  // Button 1 was held and "press 2" is still unread; without the request this poll would give 3.
  EXPECT_EQ(h->poll_pointer(true).buttons, 0u);
  EXPECT_TRUE(h->key_waiting());
  EXPECT_EQ(h->read_key(), 27);  // even before the queued key
  // The request is kept outside the host and would otherwise end the scripts of later tests as
  // well.
  exit_guard_clear_request();
  sigaction(SIGINT, &runner_interrupt, nullptr);
  sigaction(SIGTERM, &runner_terminate, nullptr);
}

TEST_F(ScriptedHostTest, LogGetsOneFlushedLinePerEvent) {
  std::string log = (dir / "events.log").string();
  auto h = host_for("", log.c_str());
  ASSERT_TRUE(h);
  h->set_mode(18);
  // Frequencies are logged as whole numbers: 1193180 / 2711 is about 440.1 and 1193180 / 65536
  // about 18.2.
  h->speaker_on(1193180.0 / 2711);
  h->speaker_on(1193180.0 / 65536);
  h->speaker_off();
  h->set_mode(3);
  std::istringstream lines(read_file(log));  // still open: must already be flushed
  const char* expected[] = {"mode 18", "speaker on 440", "speaker on 18", "speaker off", "mode 3"};
  std::string line;
  for (const char* text : expected) {
    ASSERT_TRUE(std::getline(lines, line)) << text;
    // Every line starts with an integer whose value is left open; only the event after it is
    // compared.
    EXPECT_TRUE(std::regex_match(line, std::regex("-?[0-9]+ " + std::string(text)))) << line;
  }
  // A sixth line would mean that something besides these five calls was logged.
  EXPECT_FALSE(std::getline(lines, line));
}

TEST_F(ScriptedHostTest, FactoryFailsOnBadScriptsMissingScriptsAndUnopenableLogs) {
  std::string script = (dir / "script.txt").string();
  std::string error;
  std::ofstream(script) << "move 1 2\npress 9\n";
  EXPECT_FALSE(ScriptedHost::open(script, nullptr, &error));
  EXPECT_EQ(error, script + ":2: MASK must be 1 to 7: press 9");

  std::string missing = (dir / "none.txt").string();
  EXPECT_FALSE(ScriptedHost::open(missing, nullptr, &error));
  // rfind with position 0 tests only the start of the message, leaving the rest of its wording
  // open.
  EXPECT_EQ(error.rfind(missing + ": cannot open the script", 0), 0u) << error;

  // Replaces the faulty script with a good one, so that the log in a directory that does not exist
  // is the only thing left to fail.
  std::ofstream(script) << "move 1 2\n";
  std::string log = (dir / "no" / "log.txt").string();
  EXPECT_FALSE(ScriptedHost::open(script, log.c_str(), &error));
  EXPECT_EQ(error.rfind(log + ": cannot open the log", 0), 0u) << error;
}

}  // namespace
