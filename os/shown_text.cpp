#include "os/shown_text.h"

#include <cstdio>

#include "os/utf8_lead.h"

namespace {

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the valid UTF-8 sequence at text[at] and its code point, or
// 0 when none starts there.
size_t utf8_sequence(std::string_view text, size_t at, long* code_point) {
  Utf8Lead lead;
  if (!read_utf8_lead(static_cast<unsigned char>(text[at]), lead)) return 0;
  const size_t length = 1 + static_cast<size_t>(lead.continuation_bytes);
  if (at + length > text.size()) return 0;
  long value = lead.value;
  for (size_t i = at + 1; i < at + length; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (!is_continuation(byte)) return 0;
    value = (value << 6) | (byte & 0x3F);
  }
  // An overlong form (C0 9B for ESC) is no valid sequence.
  constexpr long kSmallest[] = {0, 0x80, 0x800, 0x10000};
  if (value < kSmallest[lead.continuation_bytes]) return 0;
  *code_point = value;
  return length;
}

void append_escape(std::string& out, const char* format, long value) {
  char escape[8];
  std::snprintf(escape, sizeof escape, format, static_cast<unsigned>(value));
  out += escape;
}

}  // namespace

std::string escape_controls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte == '\r') {
      out += "\\r";
      ++at;
    } else if (byte < 0x20 || byte == 0x7F) {
      append_escape(out, "\\x%02x", byte);
      ++at;
    } else if (byte < 0x80) {
      out += static_cast<char>(byte);
      ++at;
    } else if (long code_point = 0; const size_t length = utf8_sequence(text, at, &code_point)) {
      if (code_point >= 0x80 && code_point <= 0x9F) {
        append_escape(out, "\\u%04x", code_point);
      } else {
        out.append(text.substr(at, length));
      }
      at += length;
    } else {
      // A byte that no valid sequence holds: a C1 control to a terminal
      // that reads 8-bit controls.
      if (byte <= 0x9F) {
        append_escape(out, "\\x%02x", byte);
      } else {
        out += static_cast<char>(byte);
      }
      ++at;
    }
  }
  return out;
}

// Appended piece by piece: g++ 12 at -O2 takes the insertion at the front
// that '"' + text would make for an overlapping copy (-Wrestrict).
std::string quoted_text(std::string_view text) {
  std::string quoted(1, '"');
  quoted += escape_controls(text);
  quoted += '"';
  return quoted;
}
