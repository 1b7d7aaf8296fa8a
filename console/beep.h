// The PC speaker beep, through timer channel 2 and port 61h.
#pragma once

#include <cstdint>

// A tone of hz for at least ms milliseconds of the millisecond clock.
void beep(int16_t hz, int32_t ms);

// The beep after a failure message: 440 Hz for 100 milliseconds.
constexpr int16_t kFailureBeepHz = 440;
constexpr int32_t kFailureBeepMs = 100;
void failure_beep();
