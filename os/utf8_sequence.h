// utf8_sequence: where a valid UTF-8 sequence stands in outside text. The
// messages' escaping (shown_text) and the shop sheet's text (printable
// text for cairo) both read text this way, so that what one takes as a
// character the other does too.
#pragma once

#include <cstddef>
#include <string_view>

#include "os/utf8_lead.h"

// The length of the valid UTF-8 sequence at text[at] (1 for ASCII) and, when
// code_point is given, its code point; 0 when none starts there: a stray
// continuation byte, a byte UTF-8 never uses, a sequence cut short or
// broken by a byte that does not continue it, an overlong form (C0 9B for
// ESC), a surrogate, a value beyond U+10FFFF.
inline size_t utf8_sequence_length(std::string_view text, size_t at, long* code_point = nullptr) {
  const auto lead_byte = static_cast<unsigned char>(text[at]);
  if (lead_byte < 0x80) {
    if (code_point != nullptr) *code_point = lead_byte;
    return 1;
  }
  Utf8Lead lead;
  if (!read_utf8_lead(lead_byte, lead)) return 0;
  const size_t length = 1 + static_cast<size_t>(lead.continuation_bytes);
  if (at + length > text.size()) return 0;
  long value = lead.value;
  for (size_t i = at + 1; i < at + length; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if ((byte & 0xC0) != 0x80) return 0;
    value = (value << 6) | (byte & 0x3F);
  }
  if (!utf8_value_valid(value, lead.continuation_bytes)) return 0;
  if (code_point != nullptr) *code_point = value;
  return length;
}
