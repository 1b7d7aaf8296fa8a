/*
 * Copies the active text page and the cursor into saved_text and later puts them back, through
 * BIOS video calls and direct access to text memory. Saving must come before the text screen is
 * given up. On the way out restore_text_mode goes before restore_text_screen, because it clears
 * the screen and would wipe the restored rows.
 */
#include "console/text_screen.h"

#include <cstring>

#include "base/records.h"
#include "platform/bios.h"
#include "platform/vga.h"

namespace {

constexpr int kRows = 25;
// 80 cells of two bytes, character and attribute.
constexpr int kRowBytes = 160;
// The text mode's colours on the way out: green background, yellow text.
constexpr int32_t kTextBackground = 2;
constexpr short kTextColour = 14;

uint8_t* text_row_address(uint16_t page, int row) {
  // The page number comes from the BIOS; keep the offset inside the 32 KB
  // of text memory whatever it says.
  const int offset = (page % kTextPages) * kTextPageBytes + row * kRowBytes;
  return bios_text_memory() + offset;
}

// Packs the service into AH and al into AL: service 2 with al 0 makes AX 0x0200.
BiosRegisters video_service(uint8_t service, uint8_t al, uint16_t bx, uint16_t cx, uint16_t dx) {
  return bios_video_interrupt(BiosRegisters{static_cast<uint16_t>((service << 8) | al), bx, cx, dx});
}

}  // namespace

void save_text_screen() {
  // The BIOS returns the active page in BH, the high byte of BX.
  saved_text.saved_page = video_service(kBiosReadVideoState, 0, 0, 0, 0).bx >> 8;
  uint16_t row_buffer[80];
  for (int r = 0; r < kRows; r++) {
    std::memcpy(row_buffer, text_row_address(saved_text.saved_page, r), sizeof row_buffer);
    std::memcpy(saved_text.saved_screen[r], row_buffer, sizeof row_buffer);
  }
  const BiosRegisters cursor =
      video_service(kBiosReadCursor, 0, static_cast<uint16_t>(saved_text.saved_page << 8), 0, 0);
  saved_text.saved_cursor_position = cursor.dx;
  saved_text.saved_cursor_shape = cursor.cx;
}

void restore_text_mode() {
  gfx_set_mode(kModeText);
  gfx_set_background(kTextBackground);
  gfx_set_text_colour(kTextColour);
  gfx_clear_screen(0);
}

void restore_text_screen() {
  video_service(kBiosSelectPage, static_cast<uint8_t>(saved_text.saved_page), 0, 0, 0);
  uint16_t row_buffer[80];
  for (int r = 0; r < kRows; r++) {
    std::memcpy(row_buffer, saved_text.saved_screen[r], sizeof row_buffer);
    std::memcpy(text_row_address(saved_text.saved_page, r), row_buffer, sizeof row_buffer);
  }
  video_service(kBiosSetCursorShape, 0, 0, saved_text.saved_cursor_shape, 0);
  video_service(kBiosSetCursorPosition, 0, static_cast<uint16_t>(saved_text.saved_page << 8), 0,
                saved_text.saved_cursor_position);
}
