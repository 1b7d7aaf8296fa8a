/*
 * Checks console sound, delay, keyboard flag and prompt routines through the port values, BIOS
 * data and return values they leave. An installed fake host records the tone switching on and off
 * and supplies the keys. Timing is measured with crt_clock_ms.
 */
#include <gtest/gtest.h>

#include "console/beep.h"
#include "console/delay.h"
#include "console/keyboard_flags.h"
#include "console/prompt_key.h"
#include "platform/crt.h"
#include "platform/ports.h"
#include "tests/support/test_support.h"

namespace {

TEST(Beep, SoundsTheToneForTheWholeDurationAndKeepsOtherBits) {
  ScratchDir dir;
  InstalledFakeHost fake;
  // Bits 0 and 1, the PC's timer 2 gate and speaker enable, start clear; the others must survive
  // the beep.
  port_out(0x61, 0x4C);
  const int32_t start = crt_clock_ms();
  beep(440, 100);
  EXPECT_GE(crt_clock_ms() - start, 100);
  // 1193180 / 440, rounded down.
  EXPECT_EQ(ports_timer2_count(), 2711);
  EXPECT_EQ(port_in(0x61), 0x4C);
  ASSERT_EQ(fake.host.events.size(), 2u);
  EXPECT_EQ(fake.host.events[0], "on 440");
  EXPECT_EQ(fake.host.events[1], "off");
}

TEST(Beep, ShortOrNegativeDurationsSwitchOnAndOffAtOnce) {
  ScratchDir dir;
  InstalledFakeHost fake;
  beep(18, 0);  // the quotient's low 16 bits: a high tone
  // 1193180 / 18 gives 66287; less 65536 that is 751.
  EXPECT_EQ(ports_timer2_count(), 751);
  beep(440, -5);
  EXPECT_EQ(fake.host.events.size(), 4u);
}

TEST(DelayMs, ZeroAndNegativeReturnAtOnce) {
  ScratchDir dir;
  const int32_t start = crt_clock_ms();
  delay_ms(0);
  delay_ms(-100);
  EXPECT_LT(crt_clock_ms() - start, 5);
  delay_ms(20);
  EXPECT_GE(crt_clock_ms() - start, 20);
}

TEST(SetKeyboardFlags, OrsSmallMasksAndAndsLargeOnes) {
  ScratchDir dir;
  // The mask's low byte decides: 0x40 is ORed in, 0x41 is ANDed. So 0x1120 acts as 0x20, and 0x62
  // stays.
  const struct {
    uint8_t before;
    uint16_t mask;
    uint8_t after;
  } cases[] = {{0x00, 0x40, 0x40}, {0xFF, 0x41, 0x41}, {0xFF, 0x80, 0x80},  {0x00, 0x80, 0x00},
               {0x37, 0x00, 0x37}, {0x20, 0xDF, 0x00}, {0x62, 0x1120, 0x62}};
  for (const auto& c : cases) {
    bios_data_write(0x40, 0x17, c.before);
    set_keyboard_flags(c.mask);
    EXPECT_EQ(bios_data_read(0x40, 0x17), c.after) << std::hex << int(c.before) << " " << c.mask;
  }
}

TEST(PromptKey, FoldsCapitalsAndSignsHighCodes) {
  ScratchDir dir;
  InstalledFakeHost fake;
  // 0xE9 is 233, as a signed char 233 - 256 = -23.
  const struct {
    int key;
    int result;
  } cases[] = {{'Y', 'y'}, {'y', 'y'}, {'7', '7'}, {'%', '%'}, {0, 0}, {0xE9, -23}, {'Z', 'z'}, {'[', '['}};
  for (const auto& c : cases) {
    fake.host.keys = {c.key};
    EXPECT_EQ(prompt_key("Continue? "), c.result);
  }
}

}  // namespace
