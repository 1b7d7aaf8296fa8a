#include "console/beep.h"

#include "platform/crt.h"
#include "platform/ports.h"

namespace {

constexpr int32_t kTimerClockHz = 1193180;
constexpr uint16_t kTimerCommandPort = 0x43;
constexpr uint16_t kTimer2DataPort = 0x42;
constexpr uint16_t kSpeakerPort = 0x61;
constexpr uint8_t kTimer2SquareWave = 0xB6;  // channel 2, low then high byte, mode 3
constexpr uint8_t kSpeakerBits = 0x03;       // timer-2 gate and speaker connection

// 32-bit signed elapsed time, wrapping like the clock itself.
int32_t elapsed_since(int32_t start) {
  return static_cast<int32_t>(static_cast<uint32_t>(crt_clock_ms()) - static_cast<uint32_t>(start));
}

}  // namespace

void beep(int16_t hz, int32_t ms) {
  // The callers never pass 0 Hz; guard the division all the same.
  const int32_t divisor = hz != 0 ? kTimerClockHz / hz : 0;
  const uint16_t count = static_cast<uint16_t>(divisor);
  port_out(kTimerCommandPort, kTimer2SquareWave);
  port_out(kTimer2DataPort, static_cast<uint8_t>(count & 0xFF));
  port_out(kTimer2DataPort, static_cast<uint8_t>(count >> 8));
  const int32_t start = crt_clock_ms();
  port_out(kSpeakerPort, static_cast<uint8_t>(port_in(kSpeakerPort) | kSpeakerBits));
  while (elapsed_since(start) < ms) {
  }
  port_out(kSpeakerPort, static_cast<uint8_t>(port_in(kSpeakerPort) & ~kSpeakerBits));
}

void failure_beep() { beep(kFailureBeepHz, kFailureBeepMs); }
