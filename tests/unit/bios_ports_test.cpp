// The interrupt-10h video services with the text memory, and the I/O ports
// with the speaker and the keyboard flag byte.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/bios.h"
#include "platform/host/host.h"
#include "platform/ports.h"

namespace {

// The service number goes in AH and its argument in AL: video(0x05, 2) calls with AX = 0x0205.
BiosRegisters video(uint8_t service, uint8_t al = 0, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
  return bios_video_interrupt({static_cast<uint16_t>(service << 8 | al), bx, cx, dx});
}

// The page goes in BH. The position comes back in DX, row in the high byte and column in the low
// one, and the shape in CX.
BiosRegisters read_cursor(uint8_t page) { return video(0x03, 0, static_cast<uint16_t>(page << 8)); }

void set_cursor(uint8_t page, uint8_t row, uint8_t column) {
  video(0x02, 0, static_cast<uint16_t>(page << 8), 0, static_cast<uint16_t>(row << 8 | column));
}

// Service 0Fh returns the page in BH; the shift drops BL, which is the caller's own value.
uint8_t active_page() { return static_cast<uint8_t>(video(0x0F).bx >> 8); }

// The start is a byte offset but the length counts cells, each a character byte followed by its
// attribute byte.
bool cells_are(int from_byte, int cells, uint8_t character, uint8_t attribute) {
  const uint8_t* memory = bios_text_memory();
  for (int i = 0; i < cells; ++i) {
    if (memory[from_byte + 2 * i] != character || memory[from_byte + 2 * i + 1] != attribute) {
      return false;
    }
  }
  return true;
}

class BiosTest : public ::testing::Test {
 protected:
  // The video state outlives a test, so each one starts from the power-on state.
  void SetUp() override { bios_reset(); }
};

TEST_F(BiosTest, PowerOnIsBlankLightGreyOnPageZeroWithTheUsualCursor) {
  EXPECT_TRUE(cells_are(0, kTextPages * kTextPageBytes / 2, 0x20, 0x07));
  BiosRegisters state = video(0x0F);
  // AH holds the 80 columns and AL the text mode 3.
  EXPECT_EQ(state.ax, 80 << 8 | 3);
  EXPECT_EQ(active_page(), 0);
  BiosRegisters cursor = read_cursor(0);
  EXPECT_EQ(cursor.dx, 0);
  EXPECT_EQ(cursor.cx, 0x0607);
}

TEST_F(BiosTest, EachPageKeepsItsCursorWhileTheShapeIsShared) {
  set_cursor(2, 5, 10);
  set_cursor(0, 1, 1);
  video(0x01, 0, 0, 0x2000);  // the hidden cursor shape
  EXPECT_EQ(read_cursor(2).dx, 0x050A);
  EXPECT_EQ(read_cursor(0).dx, 0x0101);
  // Page 7 was never moved, so its cursor is still at the top left, yet it reads the shape set
  // above.
  EXPECT_EQ(read_cursor(7).dx, 0);
  EXPECT_EQ(read_cursor(7).cx, 0x2000);
}

TEST_F(BiosTest, SelectPageTakesOnlyPagesThatExist) {
  video(0x05, 2);
  EXPECT_EQ(active_page(), 2);
  // Pages count from 0 to 7, so 8 is the first that does not exist and page 2 stays active.
  video(0x05, 8);
  EXPECT_EQ(active_page(), 2);
  set_cursor(9, 3, 3);  // no such page: nothing happens, nothing breaks
  EXPECT_EQ(read_cursor(9).dx, 0);
}

TEST_F(BiosTest, ReadVideoStateKeepsBl) {
  video(0x05, 3);
  BiosRegisters state = bios_video_interrupt({0x0F00, 0x00AB, 0, 0});
  // The active page 3 replaces the high byte of BX, while the 0xAB passed in BL comes back.
  EXPECT_EQ(state.bx, 0x03AB);
}

TEST_F(BiosTest, ClearTextPageFillsTheActivePageCellsOnly) {
  // Character and attribute bytes both become 'x', so a stray write to either shows in the checks
  // below.
  std::memset(bios_text_memory(), 'x', kTextPages * kTextPageBytes);
  video(0x05, 2);
  set_cursor(2, 4, 4);
  set_cursor(1, 6, 6);
  bios_clear_text_page(0x1E);
  EXPECT_TRUE(cells_are(2 * kTextPageBytes, 2000, 0x20, 0x1E));
  // The 80 x 25 visible cells take 4000 bytes; 48 more cells fill the page to 4096.
  EXPECT_TRUE(cells_are(2 * kTextPageBytes + 4000, 48, 'x', 'x'));  // the page's unused tail
  EXPECT_TRUE(cells_are(1 * kTextPageBytes, 2048, 'x', 'x'));
  EXPECT_TRUE(cells_are(3 * kTextPageBytes, 2048, 'x', 'x'));
  EXPECT_EQ(read_cursor(2).dx, 0);
  EXPECT_EQ(read_cursor(1).dx, 0x0606);
}

TEST_F(BiosTest, TextModeSetClearsEveryPageAndCursorButKeepsTheShape) {
  std::memset(bios_text_memory(), 'x', kTextPages * kTextPageBytes);
  video(0x05, 4);
  set_cursor(4, 2, 2);
  video(0x01, 0, 0, 0x000F);
  bios_mode_set(3);
  EXPECT_TRUE(cells_are(0, kTextPages * kTextPageBytes / 2, 0x20, 0x07));
  EXPECT_EQ(active_page(), 0);
  EXPECT_EQ(read_cursor(4).dx, 0);
  EXPECT_EQ(read_cursor(4).cx, 0x000F);
}

TEST_F(BiosTest, GraphicsModeSetLeavesTheTextAlone) {
  // With 4096 bytes a page, offset 8192 is the first character of page 2, the page selected next.
  bios_text_memory()[8192] = 'A';
  video(0x05, 2);
  bios_mode_set(18);
  EXPECT_EQ(bios_text_memory()[8192], 'A');
  EXPECT_EQ(active_page(), 2);
}

// Tones and silences go into one list, so a test can check their order as well as their number.
class SpeakerHost : public QuietHost {
 public:
  void speaker_on(double hz) override { tones.push_back(hz); }
  void speaker_off() override { tones.push_back(0); }

  std::vector<double> tones;  // 0 marks silence
};

class PortsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reset comes before the recording host is installed, so nothing it might send to the
    // speaker can land in tones.
    ports_reset();
    host_install(&fake);
  }
  // The host is a member of the fixture and dies with it, so it must not stay installed.
  void TearDown() override { host_install(nullptr); }

  // 0xB6 sets timer channel 2 to a square wave and to take its count as low byte, then high byte.
  // A count of 1000 is 0x03E8, sent as 0xE8 and 0x03.
  static void program_count(uint16_t count) {
    port_out(0x43, 0xB6);
    port_out(0x42, static_cast<uint8_t>(count & 0xFF));
    port_out(0x42, static_cast<uint8_t>(count >> 8));
  }

  SpeakerHost fake;
};

TEST_F(PortsTest, BeepSoundsAtTheTimerRateOverTheCountAndKeepsOtherBits) {
  // Bits 4 and 5 lie outside the two speaker gate bits and must come through the switching on and
  // off below.
  port_out(0x61, 0x30);
  port_out(0x43, 0xB6);
  port_out(0x42, 0x97);
  port_out(0x42, 0x0A);
  // The bytes 0x97 and 0x0A make 0x0A97, which is 10 * 256 + 151 = 2711.
  EXPECT_EQ(ports_timer2_count(), 2711);
  port_out(0x61, port_in(0x61) | 0x03);
  EXPECT_EQ(port_in(0x61), 0x33);
  port_out(0x61, port_in(0x61) & 0xFC);
  EXPECT_EQ(port_in(0x61), 0x30);
  ASSERT_EQ(fake.tones.size(), 2u);
  EXPECT_DOUBLE_EQ(fake.tones[0], 1193180.0 / 2711);
  EXPECT_NEAR(fake.tones[0], 440.1254, 1e-4);
  EXPECT_EQ(fake.tones[1], 0);
}

TEST_F(PortsTest, OnlyBothGateBitsTogetherSound) {
  program_count(1000);
  // 0x01 opens one gate and stays silent, 0x03 sounds, 0x07 changes nothing, 0x02 stops the tone,
  // 0x03 sounds again and 0x00 stops it. That makes four calls for six writes.
  for (uint8_t value : {0x01, 0x03, 0x07, 0x02, 0x03, 0x00}) port_out(0x61, value);
  EXPECT_EQ(fake.tones, (std::vector<double>{1193.18, 0, 1193.18, 0}));
}

TEST_F(PortsTest, ANewCountWhileSoundingIsAnnouncedAndTheSameCountIsNot) {
  program_count(1000);
  port_out(0x61, 0x03);
  program_count(1000);
  // Going from 1000 to 2000 passes through a lone low byte; the single entry of 596.59 shows that
  // no tone is announced for the half-written count.
  program_count(2000);
  program_count(0);  // 0 counts as 65536
  EXPECT_EQ(fake.tones, (std::vector<double>{1193.18, 596.59, 1193180.0 / 65536}));
}

TEST_F(PortsTest, TheCountTakesEffectOnlyWithItsHighByte) {
  port_out(0x42, 0x11);  // not programmed yet: ignored
  port_out(0x42, 0x22);
  EXPECT_EQ(ports_timer2_count(), 0);
  port_out(0x43, 0xB6);
  port_out(0x42, 0x34);
  // With only the low byte in, the count still reads as before; the high byte then completes
  // 0x1234.
  EXPECT_EQ(ports_timer2_count(), 0);
  port_out(0x42, 0x12);
  EXPECT_EQ(ports_timer2_count(), 0x1234);
  port_out(0x43, 0xB6);  // a new command starts again at the low byte
  port_out(0x42, 0x78);
  port_out(0x42, 0x56);
  EXPECT_EQ(ports_timer2_count(), 0x5678);
}

TEST_F(PortsTest, OtherPortsReadHighAndIgnoreWrites) {
  // The timer's ports 0x42 and 0x43 are in the list too: they take writes in the other tests, but
  // reading them gives 0xFF.
  for (uint16_t port : {0x20, 0x40, 0x42, 0x43, 0x60, 0x3DA}) {
    port_out(port, 0x00);
    EXPECT_EQ(port_in(port), 0xFF) << port;
  }
  EXPECT_EQ(port_in(0x61), 0x00);
  EXPECT_TRUE(fake.tones.empty());
}

TEST_F(PortsTest, KeyboardFlagByteLivesAt40_17Only) {
  EXPECT_EQ(bios_data_read(0x40, 0x17), 0);
  bios_data_write(0x40, 0x17, 0x60);
  EXPECT_EQ(bios_data_read(0x40, 0x17), 0x60);
  // An address is segment * 16 + offset, and both 0x40:0x17 and 0x41:0x07 come to 0x417.
  EXPECT_EQ(bios_data_read(0x41, 0x07), 0x60);  // the same byte by another segment
  // The neighbouring byte is not kept: the write is dropped, the read gives 0 and the flag byte
  // stays as it was.
  bios_data_write(0x40, 0x18, 0xAA);
  EXPECT_EQ(bios_data_read(0x40, 0x18), 0);
  EXPECT_EQ(bios_data_read(0x40, 0x17), 0x60);
}

TEST_F(PortsTest, ResetReturnsToPowerOn) {
  program_count(2711);
  // The speaker is left sounding with other bits set, so the reset has a count, a port value and a
  // flag byte to clear.
  port_out(0x61, 0x33);
  bios_data_write(0x40, 0x17, 0x20);
  ports_reset();
  EXPECT_EQ(ports_timer2_count(), 0);
  EXPECT_EQ(port_in(0x61), 0);
  EXPECT_EQ(bios_data_read(0x40, 0x17), 0);
  port_out(0x42, 0x01);  // the channel must be programmed again
  port_out(0x42, 0x01);
  EXPECT_EQ(ports_timer2_count(), 0);
}

}  // namespace
