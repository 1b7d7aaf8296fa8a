// The PC's own numbers that the program, the devices and the hosts share,
// named once: the register words of an interrupt call, the video modes and
// the console's Esc code. This header includes nothing of the program, so
// every layer may include it.
#pragma once

#include <cstdint>

// The four register words an interrupt call takes and gives: the mouse
// driver (interrupt 33h) and the BIOS video services (interrupt 10h).
struct Registers {
  uint16_t ax = 0;
  uint16_t bx = 0;
  uint16_t cx = 0;
  uint16_t dx = 0;
};

// Video modes.
constexpr short kModeText = 3;       // 80-column colour text
constexpr short kModeGraphics = 18;  // 640x480, 16 colours

// The console's character code of the Esc key.
constexpr int kEscKey = 27;
