// A wait on the millisecond clock.
//
// Part of the system's toolkit: the program itself never calls it.
#pragma once

#include <cstdint>

// Waits ms milliseconds by reading the clock.
void delay_ms(int32_t ms);
