// The terminal's bytes as console key codes: escape sequences of the keys
// the PC gives as 0 and a scan code, Esc alone only after the timeout,
// partial and unknown sequences dropped whole, other sequences kept as
// reports.
#include "platform/host/tty/tty_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Decoded {
  std::vector<int> keys;
  std::vector<std::string> reports;
};

// The bytes as they come, then a pause (the Esc timeout) when `pause`.
Decoded decode(const std::string& bytes, bool pause = true) {
  KeyDecoder d;
  d.feed(bytes.data(), bytes.size());
  if (pause) d.time_out();
  return {{d.keys.begin(), d.keys.end()}, {d.reports.begin(), d.reports.end()}};
}

TEST(TerminalKeys, KeySequencesGiveZeroAndTheScanCode) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<int> keys;
  };
  const Case cases[] = {
      {"Up", "\x1b[A", {0, 0x48}},
      {"Down", "\x1b[B", {0, 0x50}},
      {"Right", "\x1b[C", {0, 0x4D}},
      {"Left", "\x1b[D", {0, 0x4B}},
      {"Up, application mode", "\x1bOA", {0, 0x48}},
      {"Ctrl-Left", "\x1b[1;5D", {0, 0x4B}},
      {"Home", "\x1b[H", {0, 0x47}},
      {"End", "\x1b[F", {0, 0x4F}},
      {"Home, application mode", "\x1bOH", {0, 0x47}},
      {"Home, numbered", "\x1b[1~", {0, 0x47}},
      {"End, numbered", "\x1b[4~", {0, 0x4F}},
      {"Insert", "\x1b[2~", {0, 0x52}},
      {"Delete", "\x1b[3~", {0, 0x53}},
      {"Page Up", "\x1b[5~", {0, 0x49}},
      {"Page Down", "\x1b[6~", {0, 0x51}},
      {"Shift-Page Down", "\x1b[6;2~", {0, 0x51}},
      {"F1", "\x1bOP", {0, 0x3B}},
      {"F4", "\x1bOS", {0, 0x3E}},
      {"Shift-F1", "\x1b[1;2P", {0, 0x3B}},
      {"F1, numbered", "\x1b[11~", {0, 0x3B}},
      {"F5", "\x1b[15~", {0, 0x3F}},
      {"F6", "\x1b[17~", {0, 0x40}},
      {"F10", "\x1b[21~", {0, 0x44}},
      {"F11", "\x1b[23~", {0, 0x85}},
      {"F12", "\x1b[24~", {0, 0x86}},
      {"F1, Linux console", "\x1b[[A", {0, 0x3B}},
      {"F5, Linux console", "\x1b[[E", {0, 0x3F}},
      {"Alt-q", "\x1bq", {0, 0x10}},
      {"Alt-A",
       "\x1b"
       "A",
       {0, 0x1E}},
      {"Alt-m", "\x1bm", {0, 0x32}},
      {"Alt-1",
       "\x1b"
       "1",
       {0, 0x78}},
      {"Alt-0",
       "\x1b"
       "0",
       {0, 0x81}},
      {"Alt-Backspace", "\x1b\x7f", {0, 0x0E}},
      {"Enter", "\r", {13}},
      {"Backspace", "\x7f", {8}},
      {"Ctrl-H", "\x08", {8}},
      {"Tab", "\t", {9}},
      {"letters and digits", "aZ9 ~", {'a', 'Z', '9', ' ', '~'}},
      {"Latin-1 in UTF-8", "\xC3\xA9\xC3\xBF", {0xE9, 0xFF}},
      {"beyond Latin-1 dropped",
       "\xE2\x82\xAC"
       "x",
       {'x'}},
      {"two keys at once", "\x1b[A\x1b[B", {0, 0x48, 0, 0x50}},
  };
  for (const Case& c : cases) {
    const Decoded d = decode(c.bytes);
    EXPECT_EQ(d.keys, c.keys) << c.name;
    EXPECT_TRUE(d.reports.empty()) << c.name;
  }
}

TEST(TerminalKeys, EscIsTheEscKeyOnlyWhenNothingFollows) {
  EXPECT_TRUE(decode("\x1b", false).keys.empty());  // it may still become Up
  EXPECT_EQ(decode("\x1b").keys, (std::vector<int>{27}));
  EXPECT_EQ(decode("\x1b\x1b").keys, (std::vector<int>{27, 27}));
  EXPECT_EQ(decode("\x1b\x1b[A").keys, (std::vector<int>{27, 0, 0x48}));
  KeyDecoder d;
  d.feed(0x1b);
  EXPECT_TRUE(d.partial());
  d.time_out();
  EXPECT_FALSE(d.partial());
  d.feed('[');  // a late byte after the timeout is a key of its own
  EXPECT_EQ(std::vector<int>(d.keys.begin(), d.keys.end()), (std::vector<int>{27, '['}));
}

TEST(TerminalKeys, PartialAndUnknownSequencesAreDroppedWhole) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<int> keys;
  };
  const Case cases[] = {
      {"cut short", "\x1b[", {}},
      {"cut short in the parameters", "\x1b[1;5", {}},
      {"cut short, application mode", "\x1bO", {}},
      {"unknown final byte", "\x1b[5z", {}},
      {"unknown key number", "\x1b[99~", {}},
      {"bracketed paste marks", "\x1b[200~x\x1b[201~", {'x'}},
      {"focus reports", "\x1b[I\x1b[O", {}},
      {"Alt with punctuation", "\x1b.", {}},
      {"Alt with a control byte", "\x1b\x01", {}},
      {"a sequence cut by a key", "\x1b[1;\rq", {13, 'q'}},
      {"a sequence cut by another", "\x1b[1\x1b[B", {0, 0x50}},
      {"an overlong sequence", "\x1b[" + std::string(200, '1') + "~a", {'a'}},
      {"an unfinished string", "\x1bPq#0;2;0;0;0", {}},
      {"a bad UTF-8 start", "\xC3x", {'x'}},
      {"a stray continuation byte", "\x80y", {'y'}},
      {"Ctrl-Space", std::string(1, '\0'), {}},
  };
  for (const Case& c : cases) EXPECT_EQ(decode(c.bytes).keys, c.keys) << c.name;
}

TEST(TerminalKeys, MouseReportsAndAnswersAreReportsNotKeys) {
  struct Case {
    std::string bytes;
    std::string report;  // a string's terminator is not part of it
  };
  const Case cases[] = {
      {"\x1b[<0;10;5M", "\x1b[<0;10;5M"},                // SGR mouse press
      {"\x1b[<0;10;5m", "\x1b[<0;10;5m"},                // and release
      {"\x1b[M !!", "\x1b[M !!"},                        // the old mouse report: three raw bytes
      {"\x1b[?64;1;4c", "\x1b[?64;1;4c"},                // device attributes
      {"\x1b[6;20;10t", "\x1b[6;20;10t"},                // the cell size in pixels
      {"\x1b[?1016;2$y", "\x1b[?1016;2$y"},              // a mode's state
      {"\x1b[?2;0;1000;1000S", "\x1b[?2;0;1000;1000S"},  // the largest graphic
      {"\x1b_Gi=31;OK\x1b\\", "\x1b_Gi=31;OK"},          // a graphics protocol answer
      {"\x1b]11;rgb:0/0/0\x07", "\x1b]11;rgb:0/0/0"},
  };
  for (const Case& c : cases) {
    const Decoded d = decode("a" + c.bytes + "b");
    EXPECT_EQ(d.keys, (std::vector<int>{'a', 'b'})) << c.report.substr(1);
    EXPECT_EQ(d.reports, std::vector<std::string>{c.report}) << c.report.substr(1);
  }
}

}  // namespace
