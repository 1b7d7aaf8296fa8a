// Keys typed in the window as console codes.
#include <deque>
#include <vector>

#include <gtest/gtest.h>

#include <SDL2/SDL_keyboard.h>

#include "platform/host/desktop/window_keys.h"

namespace {

// Starts from an empty queue on each call, so the result holds this key's codes alone, in the
// order they were appended.
std::vector<int> codes_of_key(SDL_Keycode key) {
  std::deque<int> codes;
  append_key_codes(key, codes);
  return {codes.begin(), codes.end()};
}

std::vector<int> codes_of_text(const char* text) {
  std::deque<int> codes;
  append_text_codes(text, codes);
  return {codes.begin(), codes.end()};
}

TEST(DesktopKeys, KeysWithoutTextSendTheConsoleCodes) {
  struct Case {
    SDL_Keycode key;
    // One code, or a pair whose leading 0 must come first: F1 gives 0 and then 0x3B.
    std::vector<int> codes;
  };
  const Case cases[] = {
      {SDLK_ESCAPE, {27}},      {SDLK_RETURN, {13}},      {SDLK_KP_ENTER, {13}},      {SDLK_BACKSPACE, {8}},
      {SDLK_TAB, {9}},          {SDLK_F1, {0, 0x3B}},     {SDLK_F2, {0, 0x3C}},       {SDLK_F3, {0, 0x3D}},
      {SDLK_F4, {0, 0x3E}},     {SDLK_F5, {0, 0x3F}},     {SDLK_F6, {0, 0x40}},       {SDLK_F7, {0, 0x41}},
      {SDLK_F8, {0, 0x42}},     {SDLK_F9, {0, 0x43}},     {SDLK_F10, {0, 0x44}},      {SDLK_UP, {0, 0x48}},
      {SDLK_DOWN, {0, 0x50}},   {SDLK_LEFT, {0, 0x4B}},   {SDLK_RIGHT, {0, 0x4D}},    {SDLK_HOME, {0, 0x47}},
      {SDLK_END, {0, 0x4F}},    {SDLK_PAGEUP, {0, 0x49}}, {SDLK_PAGEDOWN, {0, 0x51}}, {SDLK_INSERT, {0, 0x52}},
      {SDLK_DELETE, {0, 0x53}},
  };
  for (const Case& c : cases) EXPECT_EQ(codes_of_key(c.key), c.codes) << SDL_GetKeyName(c.key);
}

TEST(DesktopKeys, KeysThatTypeTextSendNothingThemselves) {
  // Their character comes once, through the text input.
  for (SDL_Keycode key : {SDLK_a, SDLK_1, SDLK_SPACE, SDLK_LSHIFT, SDLK_F12}) {
    // Left Shift and F12 type no character either, yet they too must leave the queue empty.
    EXPECT_TRUE(codes_of_key(key).empty()) << SDL_GetKeyName(key);
  }
}

TEST(DesktopKeys, TextGivesLatinOneCodesAndDropsTheRest) {
  EXPECT_EQ(codes_of_text("aZ 9~"), (std::vector<int>{'a', 'Z', ' ', '9', '~'}));
  // Two bytes join into one code: 0xC3 0xA9 gives (3 << 6) | 0x29 = 0xE9, and 0xFF is the largest
  // value Latin-1 holds.
  EXPECT_EQ(codes_of_text("\xC3\xA9\xC3\xBF"), (std::vector<int>{0xE9, 0xFF}));  // é ÿ
  // U+20AC lies above 0xFF, so its three bytes go as a unit and reading resumes at the y.
  EXPECT_EQ(codes_of_text("x\xE2\x82\xACy"), (std::vector<int>{'x', 'y'}));      // the euro sign has none
  EXPECT_EQ(codes_of_text("\xF0\x9F\x99\x82!"), (std::vector<int>{'!'}));
}

TEST(DesktopKeys, MalformedTextDoesNotRunPastItsEnd) {
  // 0xC3 announces a second byte, but the terminating NUL follows; taking it as a continuation
  // would carry reading beyond the string.
  EXPECT_EQ(codes_of_text("a\xC3"), (std::vector<int>{'a'}));  // cut short
  EXPECT_EQ(codes_of_text("\x80q"), (std::vector<int>{'q'}));  // a stray continuation byte
  EXPECT_EQ(codes_of_text("\xE2\x82"), (std::vector<int>{}));
}

}  // namespace
