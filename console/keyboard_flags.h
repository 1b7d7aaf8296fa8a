// The keyboard lock states in the BIOS keyboard flag byte (40:17).
//
// Part of the system's toolkit: the program itself never calls it.
#pragma once

#include <cstdint>

// Switches keyboard lock states: a mask of 40 hex or less sets its bits in
// the flag byte, a larger one keeps only the bits that are set in it.
void set_keyboard_flags(uint16_t mask);
