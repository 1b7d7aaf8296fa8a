#include "os/shown_text.h"

#include <cstdio>

#include "os/utf8_sequence.h"

namespace {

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
    } else if (long code_point = 0; const size_t length = utf8_sequence_length(text, at, &code_point)) {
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

std::string quoted_excerpt(std::string_view text, size_t most_bytes) {
  if (text.size() <= most_bytes) return quoted_text(text);
  size_t cut = most_bytes;
  // Back to the start of a sequence cut through (at most three bytes of
  // continuation).
  for (int back = 0; back < 3 && cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80; ++back) --cut;
  return quoted_text(text.substr(0, cut)) + "\xe2\x80\xa6 (" + std::to_string(text.size()) + " bytes)";
}
