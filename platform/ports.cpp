// ports: the timer's channel 2, the speaker gate and the BIOS data byte.
//
// Only what a tone needs is modelled: the channel-2 count and the two gate
// bits of 61h. The host hears about the speaker only when the sound really
// changes, so a host can log or play it without filtering repeats.
#include "platform/ports.h"

#include "platform/host/host.h"

namespace {

constexpr uint16_t kTimerChannel2 = 0x42;
constexpr uint16_t kTimerCommand = 0x43;
constexpr uint16_t kSpeakerControl = 0x61;
constexpr uint8_t kChannel2LowThenHigh = 0xB6;
constexpr uint8_t kGateAndSpeaker = 0x03;
constexpr double kTimerInputHz = 1193180.0;
// The flag byte lives at 40:17, i.e. linear address 417h.
constexpr uint32_t kKeyboardFlagsAddress = 0x417;

struct PortState {
  bool channel2_programmed = false;  // B6h seen: 42h takes low, high bytes
  bool expecting_high_byte = false;
  uint8_t pending_low_byte = 0;
  uint16_t channel2_count = 0;  // 0 counts as 65536
  uint8_t speaker_control = 0x00;
  uint8_t keyboard_flags = 0x00;
};

PortState ports;

bool sounding() { return (ports.speaker_control & kGateAndSpeaker) == kGateAndSpeaker; }

double tone_hz() {
  double count = ports.channel2_count == 0 ? 65536.0 : ports.channel2_count;
  return kTimerInputHz / count;
}

void write_channel2(uint8_t value) {
  if (!ports.channel2_programmed) return;
  if (!ports.expecting_high_byte) {
    ports.pending_low_byte = value;
    ports.expecting_high_byte = true;
    return;
  }
  ports.expecting_high_byte = false;
  uint16_t count = static_cast<uint16_t>((value << 8) | ports.pending_low_byte);
  bool changed = count != ports.channel2_count;
  ports.channel2_count = count;
  if (changed && sounding()) host().speaker_on(tone_hz());
}

void write_speaker_control(uint8_t value) {
  bool was_sounding = sounding();
  ports.speaker_control = value;
  if (sounding() && !was_sounding) host().speaker_on(tone_hz());
  if (!sounding() && was_sounding) host().speaker_off();
}

uint32_t linear_address(uint16_t segment, uint16_t offset) { return (static_cast<uint32_t>(segment) << 4) + offset; }

}  // namespace

uint8_t port_in(uint16_t port) {
  if (port == kSpeakerControl) return ports.speaker_control;
  return 0xFF;  // nothing answers: the bus floats high
}

void port_out(uint16_t port, uint8_t value) {
  switch (port) {
    case kTimerCommand:
      if (value == kChannel2LowThenHigh) {
        ports.channel2_programmed = true;
        ports.expecting_high_byte = false;
      }
      break;
    case kTimerChannel2:
      write_channel2(value);
      break;
    case kSpeakerControl:
      write_speaker_control(value);
      break;
    default:
      break;
  }
}

uint8_t bios_data_read(uint16_t segment, uint16_t offset) {
  if (linear_address(segment, offset) == kKeyboardFlagsAddress) return ports.keyboard_flags;
  return 0;
}

void bios_data_write(uint16_t segment, uint16_t offset, uint8_t value) {
  if (linear_address(segment, offset) == kKeyboardFlagsAddress) ports.keyboard_flags = value;
}

uint16_t ports_timer2_count() { return ports.channel2_count; }

void ports_reset() { ports = PortState{}; }
