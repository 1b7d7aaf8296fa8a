/*
 * Updates the BIOS keyboard flag byte with one read and one write.
 */
#include "console/keyboard_flags.h"

#include "platform/ports.h"

void set_keyboard_flags(uint16_t mask) {
  constexpr uint16_t kFlagSegment = 0x40;
  constexpr uint16_t kFlagOffset = 0x17;
  const uint8_t low = static_cast<uint8_t>(mask & 0xFF);
  const uint8_t flags = bios_data_read(kFlagSegment, kFlagOffset);
  // 0x20 is ORed in and sets that bit; 0xDF is ANDed and clears it.
  const uint8_t updated = low > 0x40 ? static_cast<uint8_t>(flags & low) : static_cast<uint8_t>(flags | low);
  bios_data_write(kFlagSegment, kFlagOffset, updated);
}
