// utf8_lead: what the first byte of a UTF-8 sequence announces. The window's
// text events and the terminal's input both arrive as UTF-8 and are both
// turned into one-byte console codes.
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
