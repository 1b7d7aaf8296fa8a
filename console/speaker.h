// The PC speaker beep and the small timing, keyboard and prompt helpers.
// All of them work on the PC's ports, its BIOS data area and the console.
#pragma once

#include <cstdint>

// A tone of hz for at least ms milliseconds of the millisecond clock.
void beep(int16_t hz, int32_t ms);

// Waits ms milliseconds by reading the clock.
void delay_ms(int32_t ms);

// Switches keyboard lock states: a mask of 40 hex or less sets its bits in
// the flag byte, a larger one keeps only the bits that are set in it.
void set_keyboard_flags(uint16_t mask);

// Prints the prompt, waits for one key and returns it, capitals as small
// letters; codes 80 to FF hex come back negative.
int prompt_key(const char* prompt);
