// utf8_lead: what the first byte of a UTF-8 sequence announces. The window's
// text events and the terminal's input both arrive as UTF-8 and are both
// turned into one-byte console codes; messages escape the C1 controls in
// it. All three take a sequence's value only through utf8_value_valid.
#pragma once

struct Utf8Lead {
  int continuation_bytes = 0;  // how many 10xxxxxx bytes follow
  long value = 0;              // the code point bits the lead byte carries
};

// False for a byte that starts no multi-byte sequence: ASCII, a stray
// continuation byte or a byte that UTF-8 never uses.
inline bool read_utf8_lead(unsigned char lead, Utf8Lead& out) {
  if ((lead & 0xE0) == 0xC0) {
    out = {1, lead & 0x1F};
  } else if ((lead & 0xF0) == 0xE0) {
    out = {2, lead & 0x0F};
  } else if ((lead & 0xF8) == 0xF0) {
    out = {3, lead & 0x07};
  } else {
    return false;
  }
  return true;
}

// Whether a sequence with this many continuation bytes may hold value: not
// in an overlong form (C0 9B for Esc, E0 80 9B, F0 80 80 9B), no UTF-16
// surrogate (U+D800-U+DFFF), nothing past U+10FFFF. Any other is no
// character: no key, no text, no valid sequence.
inline bool utf8_value_valid(long value, int continuation_bytes) {
  constexpr long kSmallest[] = {0, 0x80, 0x800, 0x10000};
  if (continuation_bytes < 0 || continuation_bytes > 3 || value < kSmallest[continuation_bytes]) return false;
  return value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
}
