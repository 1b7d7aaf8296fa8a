// tty_keys: the bytes a terminal sends, as the console's key codes.
//
// A terminal sends most keys as escape sequences that begin with the Esc
// byte itself. The decoder takes the bytes one at a time and gives:
//   - Esc alone (no byte followed it in time, see time_out) as 27;
//   - cursor, Home, End, Page Up/Down, Insert, Delete, F1 to F12 and
//     Alt-letters, Alt-digits as 0 then the PC scan code, whatever
//     modifier the terminal adds to them;
//   - Enter 13, Backspace (DEL or Ctrl-H) 8, other characters their code
//     (UTF-8 decoded; code points above 255 are dropped);
//   - every other complete sequence (mouse reports, answers to queries)
//     unchanged in `reports`, for a host that asks for them.
// A sequence it does not know, and one cut short, is dropped whole: no part
// of it becomes a key, least of all an Esc.
#pragma once

#include <cstddef>
#include <deque>
#include <string>

class KeyDecoder {
 public:
  void feed(unsigned char byte);
  void feed(const char* bytes, size_t count);

  // Nothing came for a while: a lone Esc is the Esc key, anything longer
  // was cut short and is dropped.
  void time_out();

  // Bytes of a sequence not complete yet.
  bool partial() const { return state_ != State::kGround || utf8_left_ > 0; }

  std::deque<int> keys;
  std::deque<std::string> reports;

 private:
  enum class State { kGround, kEscape, kControl, kMouseBytes, kString, kStringEscape, kSkipControl };

  void start(unsigned char byte);
  void escape(unsigned char byte);
  void control(unsigned char byte);
  void text(unsigned char byte);
  void finish_control();
  void drop();
  void key(int code, int scan = -1);

  State state_ = State::kGround;
  std::string sequence_;  // the bytes of the sequence so far, Esc included
  int utf8_left_ = 0;
  long utf8_value_ = 0;
};
