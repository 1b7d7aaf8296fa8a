// The program's only access to the mouse: one call of the mouse driver, its
// set-up for the 640x480 screen, and the wait for one complete click (or Esc).
#pragma once

#include <cstdint>

// The AX, BX, CX and DX results of the last mouse driver call.
struct MouseRegs {
  uint16_t ax = 0;
  uint16_t bx = 0;
  uint16_t cx = 0;
  uint16_t dx = 0;
};

// One finished click: the largest button mask seen from press to release
// (3 also for Esc), and where the pointer was at the release.
struct ClickEvent {
  uint16_t text_row = 0;
  uint16_t code = 0;
  double window_x = 0;
  double window_y = 0;
};

extern MouseRegs mouse_regs;    // written by call_mouse_driver
extern ClickEvent click_event;  // written by wait_click

constexpr uint16_t kEscKey = 27;
constexpr uint16_t kCodeBothButtons = 3;

void call_mouse_driver(uint16_t function, uint16_t bx, uint16_t cx, uint16_t dx);
void init_mouse();
void wait_click();
