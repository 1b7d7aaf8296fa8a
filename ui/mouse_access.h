// The program's only access to the mouse: one call of the mouse driver, its
// set-up for the 640x480 screen, and the wait for one complete click (or Esc).
// The results go to mouse_regs and click_event (base/records.h); the
// function numbers are those of platform/mouse.h.
#pragma once

#include <cstdint>

void call_mouse_driver(uint16_t function, uint16_t bx, uint16_t cx, uint16_t dx);
void init_mouse();
void wait_click();
