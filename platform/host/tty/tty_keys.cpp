// tty_keys: escape sequences, UTF-8 and control bytes to key codes.
#include "platform/host/tty/tty_keys.h"

#include <cstdlib>

#include "os/utf8_lead.h"
#include "platform/host/shared/scan_codes.h"
#include "platform/pc.h"

namespace {

constexpr unsigned char kEsc = 0x1B;
constexpr unsigned char kBel = 0x07;
constexpr unsigned char kDel = 0x7F;
// Longer than any key or answer the hosts ask for; a longer one is junk.
constexpr size_t kLongestControl = 64;
constexpr size_t kLongestString = 4096;

// Between the introducer and the final byte come parameter and
// intermediate bytes (20 to 3F hex).
bool is_final(unsigned char byte) { return byte >= 0x40 && byte <= 0x7E; }

// The scan code of Alt with a letter or digit, as the PC keyboard gives it.
int alt_scan_code(unsigned char byte) {
  static const char kRows[][11] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  static const int kRowStarts[] = {0x10, 0x1E, 0x2C};
  const unsigned char lower = byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte;
  for (int row = 0; row < 3; ++row) {
    for (int i = 0; kRows[row][i] != 0; ++i) {
      if (static_cast<unsigned char>(kRows[row][i]) == lower) return kRowStarts[row] + i;
    }
  }
  if (byte >= '1' && byte <= '9') return 0x78 + (byte - '1');
  if (byte == '0') return 0x81;
  if (byte == '-') return 0x82;
  if (byte == '=') return 0x83;
  if (byte == kDel) return kScanAltBackspace;
  return -1;
}

// CSI n ~ : the editing and function keys by their number.
int tilde_scan_code(int number) {
  switch (number) {
    case 1:
    case 7:
      return kScanHome;
    case 2:
      return kScanInsert;
    case 3:
      return kScanDelete;
    case 4:
    case 8:
      return kScanEnd;
    case 5:
      return kScanPageUp;
    case 6:
      return kScanPageDown;
    case 23:
      return kScanF11;
    case 24:
      return kScanF12;
    default:
      break;
  }
  if (number >= 11 && number <= 15) return kScanF1 + (number - 11);      // F1 to F5
  if (number >= 17 && number <= 21) return kScanF1 + 5 + (number - 17);  // F6 to F10
  return -1;
}

// A final letter: cursor keys, Home and End, and F1 to F4 as the
// application keypad and modified keys send them.
int letter_scan_code(unsigned char final) {
  switch (final) {
    case 'A':
      return kScanUp;
    case 'B':
      return kScanDown;
    case 'C':
      return kScanRight;
    case 'D':
      return kScanLeft;
    case 'H':
      return kScanHome;
    case 'F':
      return kScanEnd;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return kScanF1 + (final - 'P');
    default:
      return -1;
  }
}

}  // namespace

void KeyDecoder::feed(const char* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i) feed(static_cast<unsigned char>(bytes[i]));
}

void KeyDecoder::feed(unsigned char byte) {
  switch (state_) {
    case State::kGround:
      start(byte);
      break;
    case State::kEscape:
      escape(byte);
      break;
    case State::kControl:
      control(byte);
      break;
    case State::kMouseBytes:
      sequence_ += static_cast<char>(byte);
      if (sequence_.size() == 6) {  // Esc [ M and three bytes
        reports.push_back(sequence_);
        drop();
      }
      break;
    case State::kString:
      if (byte == kEsc) {
        state_ = State::kStringEscape;
      } else if (byte == kBel) {
        reports.push_back(sequence_);
        drop();
      } else if (sequence_.size() < kLongestString) {
        sequence_ += static_cast<char>(byte);
      }
      break;
    case State::kStringEscape:
      if (byte == '\\') {
        reports.push_back(sequence_);
        drop();
      } else {
        // Not a string terminator: the string was cut short, a new
        // sequence began.
        drop();
        start(kEsc);
        feed(byte);
      }
      break;
    case State::kSkipControl:
      if (is_final(byte)) drop();
      break;
  }
}

void KeyDecoder::time_out() {
  if (state_ == State::kEscape) key(kEscKey);
  drop();
  utf8_left_ = 0;
}

void KeyDecoder::drop() {
  state_ = State::kGround;
  sequence_.clear();
}

void KeyDecoder::key(int code, int scan) {
  keys.push_back(code);
  if (scan >= 0) keys.push_back(scan);
}

void KeyDecoder::start(unsigned char byte) {
  if (byte >= 0x80 || utf8_left_ > 0) {
    text(byte);
    return;
  }
  if (byte == kEsc) {
    state_ = State::kEscape;
    sequence_.assign(1, static_cast<char>(kEsc));
  } else if (byte == kDel) {
    key(8);  // what most terminals send for Backspace
  } else if (byte != 0) {
    key(byte);  // a 0 (Ctrl-Space) would read as the start of a scan code
  }
}

void KeyDecoder::escape(unsigned char byte) {
  switch (byte) {
    case '[':
    case 'O':
      state_ = State::kControl;
      sequence_ += static_cast<char>(byte);
      return;
    case 'P':  // device control string
    case ']':  // operating system command
    case '_':  // application program command
    case '^':  // privacy message
    case 'X':  // start of string
      state_ = State::kString;
      sequence_ += static_cast<char>(byte);
      return;
    case kEsc:
      // Esc pressed twice: the first is complete.
      key(kEscKey);
      return;
    default:
      break;
  }
  const int scan = byte >= 0x20 ? alt_scan_code(byte) : -1;
  if (scan >= 0) key(0, scan);
  drop();
}

void KeyDecoder::control(unsigned char byte) {
  if (byte == kEsc || byte < 0x20 || byte >= kDel) {
    // Cut short by another byte: the sequence is dropped and the byte is
    // taken on its own.
    drop();
    start(byte);
    return;
  }
  const bool csi = sequence_[1] == '[';
  if (csi && sequence_ == "\x1b[" && byte == 'M') {
    // The old mouse report: three raw bytes follow.
    sequence_ += 'M';
    state_ = State::kMouseBytes;
    return;
  }
  if (csi && sequence_ == "\x1b[" && byte == '[') {
    sequence_ += '[';  // the Linux console's F1 to F5: Esc [ [ A to E
    return;
  }
  sequence_ += static_cast<char>(byte);
  if (is_final(byte)) {
    finish_control();
  } else if (sequence_.size() > kLongestControl) {
    state_ = State::kSkipControl;
    sequence_.clear();
  }
}

void KeyDecoder::finish_control() {
  const unsigned char final = static_cast<unsigned char>(sequence_.back());
  const std::string parameters = sequence_.substr(2, sequence_.size() - 3);
  const bool linux_console = parameters == "[";
  bool plain = !linux_console;  // digits and semicolons only: a key
  for (char c : parameters) plain = plain && ((c >= '0' && c <= '9') || c == ';');
  int scan = -1;
  if (linux_console) {
    if (final >= 'A' && final <= 'E') scan = kScanF1 + (final - 'A');
  } else if (plain && final == '~') {
    scan = tilde_scan_code(std::atoi(parameters.c_str()));
  } else if (plain && (parameters.empty() || parameters.rfind("1;", 0) == 0)) {
    // Esc [ 1 ; 5 R is also how a cursor position report looks; the hosts
    // never ask for one, so it is F3 with a modifier.
    scan = letter_scan_code(final);
  }
  if (scan >= 0) {
    key(0, scan);
  } else if (!plain || final == 't' || final == 'c' || final == 'y') {
    reports.push_back(sequence_);  // a mouse report or an answer
  }
  drop();
}

void KeyDecoder::text(unsigned char byte) {
  if (utf8_left_ > 0) {
    if ((byte & 0xC0) != 0x80) {
      utf8_left_ = 0;  // malformed: what came so far is dropped
      start(byte);
      return;
    }
    utf8_value_ = (utf8_value_ << 6) | (byte & 0x3F);
    if (--utf8_left_ == 0 && utf8_value_ <= 255) key(static_cast<int>(utf8_value_));
    return;
  }
  if (Utf8Lead lead; read_utf8_lead(byte, lead)) {
    utf8_left_ = lead.continuation_bytes;
    utf8_value_ = lead.value;
  }
  // A stray continuation or invalid byte is dropped.
}
