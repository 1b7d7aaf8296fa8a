// The screen's colours as the real display shows them: a 6-bit DAC level
// (the low six bits of each palette component) as an 8-bit channel, rounded
// to nearest (63 is odd, so there are no halves). Snapshots and the window
// use the same conversion, so they agree pixel for pixel.
#pragma once

#include <cstdint>

inline uint8_t dac_level_to_channel(uint32_t level) { return static_cast<uint8_t>(((level & 0x3F) * 255 + 31) / 63); }
