/*
 * Waits by polling the millisecond clock until a computed end time.
 */
#include "console/delay.h"

#include "platform/crt.h"

void delay_ms(int32_t ms) {
  if (ms == 0) return;
  const int32_t end = static_cast<int32_t>(static_cast<uint32_t>(crt_clock_ms()) + static_cast<uint32_t>(ms));
  while (crt_clock_ms() < end) {
  }
}
