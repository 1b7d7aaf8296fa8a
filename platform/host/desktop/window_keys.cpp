// window_keys: key presses and typed text to console codes.
#include "platform/host/desktop/window_keys.h"

#include <cstdint>

#include "os/utf8_lead.h"
#include "platform/host/shared/scan_codes.h"
#include "platform/pc.h"

namespace {

struct KeyCode {
  SDL_Keycode key;
  int code;      // the character code, 0 for keys that send a scan code
  int scan = 0;  // the second code after the 0
};

constexpr KeyCode kKeys[] = {
    {SDLK_ESCAPE, kEscKey},
    {SDLK_RETURN, 13},
    {SDLK_KP_ENTER, 13},
    {SDLK_BACKSPACE, 8},
    {SDLK_TAB, 9},
    {SDLK_F1, 0, kScanF1},
    {SDLK_F2, 0, kScanF1 + 1},
    {SDLK_F3, 0, kScanF1 + 2},
    {SDLK_F4, 0, kScanF1 + 3},
    {SDLK_F5, 0, kScanF1 + 4},
    {SDLK_F6, 0, kScanF1 + 5},
    {SDLK_F7, 0, kScanF1 + 6},
    {SDLK_F8, 0, kScanF1 + 7},
    {SDLK_F9, 0, kScanF1 + 8},
    {SDLK_F10, 0, kScanF10},
    {SDLK_UP, 0, kScanUp},
    {SDLK_DOWN, 0, kScanDown},
    {SDLK_LEFT, 0, kScanLeft},
    {SDLK_RIGHT, 0, kScanRight},
    {SDLK_HOME, 0, kScanHome},
    {SDLK_END, 0, kScanEnd},
    {SDLK_PAGEUP, 0, kScanPageUp},
    {SDLK_PAGEDOWN, 0, kScanPageDown},
    {SDLK_INSERT, 0, kScanInsert},
    {SDLK_DELETE, 0, kScanDelete},
};

// One code point from UTF-8 at text[at], moving at past it; -1 for a
// malformed sequence (its first byte is skipped).
long next_code_point(const unsigned char* text, size_t& at) {
  const unsigned char lead = text[at++];
  if (lead < 0x80) return lead;
  Utf8Lead sequence;
  if (!read_utf8_lead(lead, sequence)) return -1;
  long value = sequence.value;
  for (int i = 0; i < sequence.continuation_bytes; ++i) {
    if ((text[at] & 0xC0) != 0x80) return -1;  // also stops at the terminator
    value = (value << 6) | (text[at++] & 0x3F);
  }
  return value;
}

}  // namespace

void append_key_codes(SDL_Keycode key, std::deque<int>& codes) {
  for (const KeyCode& k : kKeys) {
    if (k.key != key) continue;
    codes.push_back(k.code);
    if (k.code == 0) codes.push_back(k.scan);
    return;
  }
}

void append_text_codes(const char* utf8, std::deque<int>& codes) {
  const auto* text = reinterpret_cast<const unsigned char*>(utf8);
  size_t at = 0;
  while (text[at] != 0) {
    long point = next_code_point(text, at);
    if (point >= 1 && point <= 255) codes.push_back(static_cast<int>(point));
  }
}
