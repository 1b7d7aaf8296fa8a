// The interrupt-33h driver: visibility count, ranges, clamping, and what the
// host is told.
#include "platform/mouse.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/host/host.h"

namespace {

// Answers each poll with `real`, unclamped, and records what the driver asks for. A warp is only
// noted and does not move `real`.
class PointerHost : public QuietHost {
 public:
  PointerState poll_pointer(bool waiting) override {
    polls_waiting.push_back(waiting);
    return real;
  }
  void show_pointer(bool visible) override { events.push_back(visible ? "show" : "hide"); }
  void warp_pointer(int x, int y) override { warps.emplace_back(x, y); }

  PointerState real;
  std::vector<bool> polls_waiting;
  std::vector<std::string> events;
  std::vector<std::pair<int, int>> warps;
};

// The tests use function 0 to reset, 1 to show, 2 to hide, 3 to read, 4 to set the position, and 7
// and 8 to set the x and y ranges.
MouseRegisters call(uint16_t function, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
  return mouse_interrupt({function, bx, cx, dx});
}

class MouseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The driver's state outlives a test, so it is reset here, before the new host is installed
    // and can record anything.
    mouse_reset_device();
    host_install(&fake);
  }
  // The host is a member of the fixture and dies with it, so the pointer to it must be withdrawn
  // first.
  void TearDown() override { host_install(nullptr); }

  MouseRegisters read_at(int x, int y, unsigned buttons = 0) {
    fake.real = {x, y, buttons};
    return call(3);
  }

  PointerHost fake;
};

TEST_F(MouseTest, ResetAnswersInstalledHidesAndCentres) {
  call(1);  // shown: the reset must hide it again
  ASSERT_EQ(mouse_visibility_count(), 0);
  MouseRegisters r = call(0);
  EXPECT_EQ(r.ax, 0xFFFF);
  EXPECT_EQ(r.bx, 3);
  EXPECT_EQ(mouse_visibility_count(), -1);
  EXPECT_EQ(fake.events, (std::vector<std::string>{"show", "hide"}));
  EXPECT_EQ(fake.warps, (std::vector<std::pair<int, int>>{{320, 240}}));
}

TEST_F(MouseTest, ResetWhileHiddenTellsTheHostNothing) {
  // The count starts at -1 and this hide takes it to -2. The reset brings it back to -1 without
  // the pointer ever having been visible.
  call(2);
  call(0);
  EXPECT_EQ(mouse_visibility_count(), -1);
  EXPECT_TRUE(fake.events.empty());
}

TEST_F(MouseTest, ShowNeverRaisesTheCountAboveVisible) {
  call(1);
  call(1);
  call(1);
  EXPECT_EQ(mouse_visibility_count(), 0);
  // Without the cap at 0, three shows would take the count from -1 to 2 and this hide would leave
  // it at 1, still shown.
  call(2);  // one hide undoes all the extra shows
  EXPECT_EQ(mouse_visibility_count(), -1);
  EXPECT_EQ(fake.events, (std::vector<std::string>{"show", "hide"}));
}

TEST_F(MouseTest, HideShowPairsRestoreAndTwoHidesNeedTwoShows) {
  call(1);
  call(2);
  call(2);
  call(1);
  EXPECT_EQ(mouse_visibility_count(), -1);  // still one hide deep: hidden
  call(1);
  EXPECT_EQ(mouse_visibility_count(), 0);
  // The count runs 0, -1, -2, -1, 0, and the host hears only of the steps between 0 and -1.
  EXPECT_EQ(fake.events, (std::vector<std::string>{"show", "hide", "show"}));
}

TEST_F(MouseTest, ReadWaitsExactlyWhileThePointerIsShown) {
  read_at(0, 0);
  call(1);
  read_at(0, 0);
  call(2);
  read_at(0, 0);
  EXPECT_EQ(fake.polls_waiting, (std::vector<bool>{false, true, false}));
}

TEST_F(MouseTest, ReadClampsIntoTheDefaultRangesAndMasksButtons) {
  MouseRegisters r = read_at(-50, 1000, 0xFF);
  // Only the low three bits are kept: 0xFF becomes 7.
  EXPECT_EQ(r.bx, 7);
  EXPECT_EQ(r.cx, 0);
  EXPECT_EQ(r.dx, 479);
  r = read_at(700, -3, 2);
  EXPECT_EQ(r.bx, 2);
  EXPECT_EQ(r.cx, 639);
  EXPECT_EQ(r.dx, 0);
}

TEST_F(MouseTest, RangesEndingAtThePixelCountsReachOneBeyondTheScreen) {
  // The upper limit is itself a reachable position, so 640 is returned although the last column is
  // 639.
  call(7, 0, 0, 640);
  call(8, 0, 0, 480);
  MouseRegisters r = read_at(5000, 5000);
  EXPECT_EQ(r.cx, 640);
  EXPECT_EQ(r.dx, 480);
}

TEST_F(MouseTest, ReversedRangesAreSwappedAndSigned) {
  call(7, 0, 600, 100);
  // The registers are unsigned, so -20 travels as 65516. Read as signed and swapped, the range is
  // -40 to -20, and y = 0 clamps to -20.
  call(8, 0, static_cast<uint16_t>(-20), static_cast<uint16_t>(-40));
  MouseRegisters r = read_at(50, 0);
  EXPECT_EQ(r.cx, 100);
  EXPECT_EQ(static_cast<int16_t>(r.dx), -20);
  r = read_at(700, -100);
  EXPECT_EQ(r.cx, 600);
  EXPECT_EQ(static_cast<int16_t>(r.dx), -40);
}

TEST_F(MouseTest, ResetRestoresTheDefaultRanges) {
  call(7, 0, 0, 100);
  call(0);
  EXPECT_EQ(read_at(600, 0).cx, 600);
  EXPECT_EQ(read_at(700, 0).cx, 639);
}

TEST_F(MouseTest, SetPositionClampsAndWarpsTheHost) {
  call(7, 0, 0, 640);
  call(8, 0, 0, 480);
  call(4, 0, 320, 240);
  // Clamped before the host is told: 700 becomes 640 and -5 becomes 0.
  call(4, 0, 700, static_cast<uint16_t>(-5));
  EXPECT_EQ(fake.warps, (std::vector<std::pair<int, int>>{{320, 240}, {640, 0}}));
}

TEST_F(MouseTest, RatioAndUnknownFunctionsLeaveTheRegistersAsTheyCame) {
  for (uint16_t function : {5, 6, 9, 15, 0x21, 0xFFFF}) {
    // Three different values show up a register that is changed or swapped with another.
    MouseRegisters r = call(function, 0x1234, 0x5678, 0x9ABC);
    EXPECT_EQ(r.ax, function);
    EXPECT_EQ(r.bx, 0x1234);
    EXPECT_EQ(r.cx, 0x5678);
    EXPECT_EQ(r.dx, 0x9ABC);
  }
  EXPECT_EQ(mouse_visibility_count(), -1);
  EXPECT_TRUE(fake.warps.empty());
}

}  // namespace
