// bios: the interrupt-10h video services and the colour text memory.
//
// Eight pages of 4096 bytes at segment B800 hex, each 25 rows of 80 cell
// words (character byte, then attribute byte). Services: 01 set cursor
// shape, 02 set cursor position, 03 read cursor, 05 select active page,
// 0F read video state.
#pragma once

#include <cstdint>

#include "platform/pc.h"

using BiosRegisters = Registers;

// The services, by number (AH).
enum BiosVideoService : uint8_t {
  kBiosSetCursorShape = 0x01,
  kBiosSetCursorPosition = 0x02,
  kBiosReadCursor = 0x03,
  kBiosSelectPage = 0x05,
  kBiosReadVideoState = 0x0F,
};

// Service number in AH, as the BIOS takes it.
BiosRegisters bios_video_interrupt(BiosRegisters in);

constexpr int kTextPages = 8;
constexpr int kTextPageBytes = 4096;

// The colour text memory (8 pages of 4096 bytes), byte addressed from B800:0.
uint8_t* bios_text_memory();

// Called by the graphics library when it sets a video mode: mode 3 clears the
// text memory, makes page 0 active and puts the cursor at the top left.
void bios_mode_set(int mode);

// Fills the text cells of the active page from the background and text
// colours when the screen is cleared in text mode.
void bios_clear_text_page(uint8_t attribute);

// For tests: a return to the power-on state (page 0, cursor at the top left
// in its usual shape, every cell a blank on light grey).
void bios_reset();
