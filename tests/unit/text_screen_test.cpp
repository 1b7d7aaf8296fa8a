/*
 * Checks that a text page survives a trip through graphics mode, and what a fresh text mode looks
 * like. The tests set up the state through BIOS video calls on a fake host, then read text memory
 * and the cursor back. Saving must come before the graphics mode is set, and restoring after text
 * mode is back, since setting that mode clears the page.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "console/text_screen.h"
#include "platform/bios.h"
#include "platform/vga.h"
#include "tests/support/test_support.h"

namespace {

BiosRegisters video(uint8_t service, uint8_t al, uint16_t bx, uint16_t cx, uint16_t dx) {
  return bios_video_interrupt(BiosRegisters{static_cast<uint16_t>(service << 8 | al), bx, cx, dx});
}

TEST(TextScreen, ComesBackWithPageCursorAndShape) {
  ScratchDir dir;
  InstalledFakeHost fake;
  video(0x05, 2, 0, 0, 0);                   // page 2 active
  video(0x02, 0, 2 << 8, 0, (7 << 8) | 33);  // its cursor at row 7, column 33
  video(0x01, 0, 0, 0x2000, 0);              // a hidden cursor
  // Pages lie 4096 bytes apart, though 80 x 25 cells of two bytes fill only 4000.
  uint8_t* page2 = bios_text_memory() + 2 * 4096;
  for (int i = 0; i < 4000; i++) page2[i] = static_cast<uint8_t>(i * 7 + 3);
  uint8_t expected[4000];
  std::memcpy(expected, page2, sizeof expected);
  page2[4000] = 0x55;  // beyond the 25 rows: not part of the copy

  save_text_screen();
  gfx_set_mode(kModeGraphics);
  restore_text_mode();
  EXPECT_EQ(page2[0], 0x20);  // the mode set cleared it
  restore_text_screen();

  EXPECT_EQ(std::memcmp(page2, expected, sizeof expected), 0);
  // Service 0x0F returns the active page in the high byte of bx.
  EXPECT_EQ(video(0x0F, 0, 0, 0, 0).bx >> 8, 2);
  const BiosRegisters cursor = video(0x03, 0, 2 << 8, 0, 0);
  EXPECT_EQ(cursor.dx, (7 << 8) | 33);
  EXPECT_EQ(cursor.cx, 0x2000);
}

TEST(TextScreen, TextModeIsClearedInTheBackgroundColour) {
  ScratchDir dir;
  InstalledFakeHost fake;
  restore_text_mode();
  EXPECT_EQ(vga_mode(), kModeText);
  const uint8_t* page0 = bios_text_memory();
  EXPECT_EQ(page0[0], ' ');
  EXPECT_EQ(page0[1], (2 << 4) | 14);
  EXPECT_EQ(page0[3999], (2 << 4) | 14);
}

}  // namespace
