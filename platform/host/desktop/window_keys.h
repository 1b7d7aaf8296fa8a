// window_keys: keys typed in the window as the console's character codes.
//
// Characters come from text input, so the keyboard layout and dead keys
// work as everywhere else on the desktop; only codes 1 to 255 have a
// console code, other characters are dropped. Keys without a character
// send what the console sends for them: Esc 27, Enter 13, Backspace 8,
// Tab 9, and for function, cursor and editing keys a 0 followed by the
// key's scan code.
#pragma once

#include <deque>

#include <SDL2/SDL_keycode.h>

// Appends the codes of a key press that brings no text input; keys that
// do bring text (letters, digits, punctuation, space) append nothing here.
void append_key_codes(SDL_Keycode key, std::deque<int>& codes);

// Appends the codes of UTF-8 text typed in the window.
void append_text_codes(const char* utf8, std::deque<int>& codes);
