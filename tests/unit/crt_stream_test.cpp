// crt text streams in a scratch directory: text-mode line ends both ways,
// Ctrl-Z, block boundaries, line-length limits, the 512-byte output block and
// failed writes; and standard output as a text-mode console.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/crt.h"
#include "tests/support/output_capture.h"
#include "tests/support/test_support.h"

namespace {

class CrtStream : public ::testing::Test {
 protected:
  void TearDown() override { crt_reset(); }

  std::string path(const char* name) const { return dir_.path() + "/" + name; }
  void write_bytes(const char* name, const std::string& bytes) const { write_file(path(name), bytes); }
  std::string read_bytes(const char* name) const { return read_file(path(name)); }

  off_t size_on_disk(const char* name) const {
    struct stat info;
    return stat(path(name).c_str(), &info) == 0 ? info.st_size : -1;
  }

  // Every fgets result until the end, with the given buffer size.
  std::vector<std::string> read_lines(const std::string& bytes, int size) {
    write_bytes("in.txt", bytes);
    TextStream* s = crt_fopen(path("in.txt").c_str(), "rt");
    EXPECT_NE(s, nullptr);
    std::vector<std::string> lines;
    std::vector<char> buf(static_cast<size_t>(size));
    while (s != nullptr && crt_fgets(buf.data(), size, s) != nullptr) lines.emplace_back(buf.data());
    EXPECT_EQ(crt_fclose(s), 0);
    return lines;
  }

  ScratchDir dir_;
};

using Lines = std::vector<std::string>;

TEST_F(CrtStream, ReadingFollowsTextModeRules) {
  const std::string block_minus_one(511, 'x');
  struct Case {
    const char* what;
    std::string bytes;
    Lines expected;
  };
  const Case cases[] = {
      {"CR LF and LF end lines", "a\r\nb\nc", {"a\n", "b\n", "c"}},
      {"a lone CR stays", "a\rb\r\r\n", {"a\rb\r\n"}},
      {"CR at the end of the file", "a\r", {"a\r"}},
      {"Ctrl-Z ends the file",
       "ab\x1a"
       "cd\n",
       {"ab"}},
      {"CR before Ctrl-Z stays", "a\r\x1a\n", {"a\r"}},
      {"Ctrl-Z at the start",
       "\x1a"
       "abc\n",
       {}},
      {"empty file", "", {}},
      {"CR LF split over two blocks", block_minus_one + "\r\ny\n", {block_minus_one + "\n", "y\n"}},
      {"lone CR at the end of a block", block_minus_one + "\rz\n", {block_minus_one + "\rz\n"}},
  };
  for (const Case& c : cases) EXPECT_EQ(read_lines(c.bytes, 1024), c.expected) << c.what;
}

TEST_F(CrtStream, LongLinesComeInPiecesOfSizeMinusOne) {
  Lines lines = read_lines(std::string(200, 'x') + "\nend\n", 81);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], std::string(80, 'x'));
  EXPECT_EQ(lines[1], std::string(80, 'x'));
  EXPECT_EQ(lines[2], std::string(40, 'x') + "\n");
  EXPECT_EQ(lines[3], "end\n");
}

TEST_F(CrtStream, NulBytesAreOrdinaryCharacters) {
  write_bytes("in.txt", std::string("a\0b\r\n", 5));
  TextStream* s = crt_fopen(path("in.txt").c_str(), "rt");
  ASSERT_NE(s, nullptr);
  char buf[16];
  ASSERT_NE(crt_fgets(buf, sizeof buf, s), nullptr);
  EXPECT_EQ(std::string(buf, 5), std::string("a\0b\n\0", 5));
  EXPECT_EQ(crt_fgets(buf, sizeof buf, s), nullptr);
  crt_fclose(s);
}

TEST_F(CrtStream, NothingIsReadAfterCtrlZ) {
  write_bytes("in.txt",
              "a\n\x1a"
              "b\n");
  TextStream* s = crt_fopen(path("in.txt").c_str(), "rt");
  ASSERT_NE(s, nullptr);
  char buf[16];
  EXPECT_NE(crt_fgets(buf, sizeof buf, s), nullptr);
  EXPECT_FALSE(crt_stopped_at_ctrl_z(s));
  EXPECT_EQ(crt_fgets(buf, sizeof buf, s), nullptr);
  EXPECT_EQ(crt_fgets(buf, sizeof buf, s), nullptr);
  EXPECT_TRUE(crt_stopped_at_ctrl_z(s));
  EXPECT_FALSE(crt_ferror(s));
  crt_fclose(s);
  // The plain end of a file is no Ctrl-Z.
  write_bytes("in.txt", "a\n");
  s = crt_fopen(path("in.txt").c_str(), "rt");
  ASSERT_NE(s, nullptr);
  while (crt_fgets(buf, sizeof buf, s) != nullptr) {
  }
  EXPECT_FALSE(crt_stopped_at_ctrl_z(s));
  crt_fclose(s);
}

TEST_F(CrtStream, WritingTurnsLineFeedsIntoCrLf) {
  TextStream* s = crt_fopen(path("out.txt").c_str(), "wt");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(crt_fprintf(s, "stock diameter = %.3f\n", 1.0), 23);  // counted before CR LF
  EXPECT_EQ(crt_fprintf(s, "\n\na\rb"), 5);
  EXPECT_EQ(crt_fclose(s), 0);
  EXPECT_EQ(read_bytes("out.txt"), "stock diameter = 1.000\r\n\r\n\r\na\rb");
}

TEST_F(CrtStream, WriteModeEmptiesAnExistingFile) {
  write_bytes("out.txt", "old contents\r\n");
  TextStream* s = crt_fopen(path("out.txt").c_str(), "w");
  ASSERT_NE(s, nullptr);
  crt_fprintf(s, "new");
  EXPECT_EQ(crt_fclose(s), 0);
  EXPECT_EQ(read_bytes("out.txt"), "new");
}

TEST_F(CrtStream, OutputWaitsInA512ByteBlock) {
  TextStream* s = crt_fopen(path("out.txt").c_str(), "wt");
  ASSERT_NE(s, nullptr);
  crt_fprintf(s, "%s", std::string(510, 'a').c_str());
  crt_fprintf(s, "\n");  // CR makes 511 bytes, LF the 512th
  EXPECT_EQ(size_on_disk("out.txt"), 512);
  crt_fprintf(s, "%s", std::string(511, 'b').c_str());
  EXPECT_EQ(size_on_disk("out.txt"), 512);  // 511 bytes still in the block
  EXPECT_EQ(crt_fclose(s), 0);
  EXPECT_EQ(read_bytes("out.txt"), std::string(510, 'a') + "\r\n" + std::string(511, 'b'));
}

// A line of known length goes out as crt_fputs puts the text and a "\n":
// the same bytes, and a block written exactly when it fills, whether the
// line ends short of the block's end, its CR LF fills it, straddles it or
// lands in the next block, or the line is longer than a block.
TEST_F(CrtStream, LinesOfKnownLengthEndInCrLf) {
  const struct {
    size_t before, length;
    off_t on_disk;  // once the line is written
  } cases[] = {{499, 10, 0}, {500, 10, 512}, {501, 10, 512}, {502, 10, 512}, {0, 0, 0}, {100, 1500, 1536}};
  for (const auto& c : cases) {
    TextStream* s = crt_fopen(path("out.txt").c_str(), "wt");
    ASSERT_NE(s, nullptr);
    const std::string before(c.before, 'b');
    const std::string line(c.length, 'l');
    crt_fputs(before.c_str(), s);
    EXPECT_EQ(crt_fput_line(line.data(), line.size(), s), static_cast<int>(c.length + 1));
    EXPECT_EQ(size_on_disk("out.txt"), c.on_disk) << c.before << " + " << c.length;
    EXPECT_EQ(crt_fclose(s), 0);
    EXPECT_EQ(read_bytes("out.txt"), before + line + "\r\n");
  }

  TextStream* full = crt_fopen("/dev/full", "wt");
  ASSERT_NE(full, nullptr);
  EXPECT_EQ(crt_fput_line("0123456789", 10, full), 11);
  EXPECT_EQ(crt_fput_line(std::string(600, 'x').c_str(), 600, full), -1);
  EXPECT_EQ(crt_fput_line("x", 1, full), -1);
  EXPECT_EQ(crt_fclose(full), -1);
}

TEST_F(CrtStream, LongFormattedOutputIsWrittenWhole) {
  std::string text(5000, 'q');
  TextStream* s = crt_fopen(path("out.txt").c_str(), "wt");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(crt_fprintf(s, "%s\n%.3f\n", text.c_str(), 1e20), 5000 + 1 + 25 + 1);
  EXPECT_EQ(crt_fclose(s), 0);
  EXPECT_EQ(read_bytes("out.txt"), text + "\r\n100000000000000000000.000\r\n");
}

TEST_F(CrtStream, FailedWritesAreReported) {
  // The error shows once a block reaches the device.
  TextStream* full = crt_fopen("/dev/full", "wt");
  ASSERT_NE(full, nullptr);
  EXPECT_GE(crt_fprintf(full, "%s", std::string(100, 'x').c_str()), 0);
  EXPECT_FALSE(crt_ferror(full));
  EXPECT_EQ(crt_fprintf(full, "%s", std::string(600, 'x').c_str()), -1);
  EXPECT_TRUE(crt_ferror(full));
  EXPECT_EQ(crt_fprintf(full, "more"), -1);
  EXPECT_EQ(crt_fclose(full), -1);

  // A short tail fails only when the close writes it.
  full = crt_fopen("/dev/full", "wt");
  ASSERT_NE(full, nullptr);
  crt_fprintf(full, "tail\n");
  EXPECT_EQ(crt_fclose(full), -1);
}

TEST_F(CrtStream, CloseAllCountsStreamsAndReportsFailures) {
  write_bytes("in.txt", "x\n");
  ASSERT_NE(crt_fopen(path("in.txt").c_str(), "rt"), nullptr);
  TextStream* out = crt_fopen(path("out.txt").c_str(), "wt");
  ASSERT_NE(out, nullptr);
  crt_fprintf(out, "kept\n");
  EXPECT_EQ(crt_fcloseall(), 2);
  EXPECT_EQ(read_bytes("out.txt"), "kept\r\n");
  EXPECT_EQ(crt_fcloseall(), 0);

  ASSERT_NE(crt_fopen(path("out.txt").c_str(), "wt"), nullptr);
  TextStream* full = crt_fopen("/dev/full", "wt");
  ASSERT_NE(full, nullptr);
  crt_fprintf(full, "lost");
  EXPECT_EQ(crt_fcloseall(), -1);
  EXPECT_EQ(crt_fcloseall(), 0);  // the failing stream was closed all the same
}

TEST_F(CrtStream, OpenFailures) {
  EXPECT_EQ(crt_fopen(path("missing.txt").c_str(), "rt"), nullptr);
  EXPECT_EQ(crt_fopen(dir_.path().c_str(), "wt"), nullptr);
  EXPECT_EQ(crt_fopen(dir_.path().c_str(), "rt"), nullptr);
  EXPECT_EQ(crt_fopen(path("no/such/dir/out.txt").c_str(), "wt"), nullptr);
  EXPECT_EQ(crt_fopen(path("out.txt").c_str(), "ab"), nullptr);
  EXPECT_EQ(crt_fcloseall(), 0);  // a failed open leaves nothing behind
}

TEST_F(CrtStream, ClosedOrWrongWayStreamsAreRefused) {
  write_bytes("in.txt", "x\n");
  TextStream* in = crt_fopen(path("in.txt").c_str(), "rt");
  ASSERT_NE(in, nullptr);
  EXPECT_EQ(crt_fprintf(in, "x"), -1);
  EXPECT_EQ(crt_fput_line("x", 1, in), -1);
  EXPECT_EQ(crt_fclose(in), 0);
  EXPECT_EQ(crt_fclose(in), -1);
  EXPECT_EQ(crt_fput_line("x", 1, in), -1);
  char buf[8];
  EXPECT_EQ(crt_fgets(buf, sizeof buf, in), nullptr);

  // Only the streams the crt handed out are streams: not an address inside
  // one, nor anything else.
  TextStream* out = crt_fopen(path("out.txt").c_str(), "wt");
  ASSERT_NE(out, nullptr);
  char elsewhere[64] = {};
  for (TextStream* bogus : {reinterpret_cast<TextStream*>(reinterpret_cast<char*>(out) + 8),
                            reinterpret_cast<TextStream*>(elsewhere), static_cast<TextStream*>(nullptr)}) {
    EXPECT_EQ(crt_fput_line("x", 1, bogus), -1);
    EXPECT_EQ(crt_fputs("x", bogus), -1);
    EXPECT_EQ(crt_fclose(bogus), -1);
  }
  EXPECT_EQ(crt_fclose(out), 0);
  EXPECT_EQ(read_bytes("out.txt"), "");
}

TEST(CrtPrintf, StandardOutputEndsItsLinesInLineFeeds) {
  int count = 0;
  std::string shown =
      capture_output({STDOUT_FILENO}, [&] { count = crt_printf("data written to: %s\n", "OGIVE.OUT"); });
  EXPECT_EQ(shown, "data written to: OGIVE.OUT\n");
  EXPECT_EQ(count, 27);

  std::string long_line(3000, 'z');
  shown = capture_output({STDOUT_FILENO}, [&] { count = crt_printf("%s\n%s", long_line.c_str(), "end"); });
  EXPECT_EQ(shown, long_line + "\nend");
  EXPECT_EQ(count, 3004);
}

// A batch names the job at the start of each line, once per line however
// many prints make it up; a line left open is ended before the next job.
TEST(CrtPrintf, PrefixNamesEveryLineOnce) {
  const std::string shown = capture_output({STDOUT_FILENO}, [] {
    crt_set_console_prefix("a/OGIVE.DAT: ");
    crt_printf("one\ntw");
    crt_printf("o\n");
    crt_printf("FAILED TO OPEN OUTPUT FILE: %s", "OGIVE.OUT");
    crt_end_console_line();
    crt_end_console_line();
    crt_set_console_prefix(nullptr);
    crt_printf("plain\n");
  });
  EXPECT_EQ(shown, "a/OGIVE.DAT: one\na/OGIVE.DAT: two\na/OGIVE.DAT: FAILED TO OPEN OUTPUT FILE: OGIVE.OUT\nplain\n");
}

}  // namespace
