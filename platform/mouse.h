// mouse: the interrupt-33h mouse driver.
//
// One call takes and gives the four register words AX, BX, CX, DX. The
// functions served are 0 (reset), 1 (show), 2 (hide), 3 (position and
// buttons), 4 (set position), 7 and 8 (horizontal and vertical range) and
// 15 (motion ratio); any other leaves the registers as they came.
//
// Visibility: the count starts one below the visible level (0). Function 2
// lowers it by one, function 1 raises it but never above 0, the reset puts it
// back at -1. The pointer shows only at 0.
#pragma once

#include <cstdint>

#include "platform/pc.h"

using MouseRegisters = Registers;

// The functions served, by number (AX).
enum MouseFunction : uint16_t {
  kMouseReset = 0,
  kMouseShowPointer = 1,
  kMouseHidePointer = 2,
  kMouseReadPointer = 3,
  kMouseSetPosition = 4,
  kMouseHorizontalRange = 7,
  kMouseVerticalRange = 8,
  kMouseMotionRatio = 15,
};

MouseRegisters mouse_interrupt(MouseRegisters in);

// For tests: the visibility count, and a return to the power-on state.
int mouse_visibility_count();
void mouse_reset_device();
