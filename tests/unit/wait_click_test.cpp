/*
 * Feeds scripted pointer states and keys to the fake host and checks what wait_click and
 * init_mouse leave in click_event, mouse_regs and the host's queues. The fixture sets the screen
 * size, graphics mode and window before each test, because init_mouse takes its ranges from
 * view_frame and wait_click maps pixels through the window. Each script must supply enough polls
 * for the wait to end, by a release or by Esc. Queue sizes afterwards show how much input was
 * consumed.
 */
#include <gtest/gtest.h>

#include <initializer_list>

#include "base/records.h"
#include "platform/mouse.h"
#include "platform/vga.h"
#include "tests/support/test_support.h"
#include "ui/mouse_access.h"

namespace {

class WaitClickTest : public ::testing::Test {
 protected:
  WaitClickTest() {
    view_frame.pixels_x = 640;
    view_frame.pixels_y = 480;
    gfx_set_mode(kModeGraphics);
    // This window makes pixel (639, 479) map to (3, -3), the corner that the position test
    // expects.
    gfx_set_window(1, -5, -3, 3, 3);
    init_mouse();
  }
  void polls(std::initializer_list<Poll> list) { fake.host.polls.assign(list); }
  static Poll at(int x, int y, unsigned buttons, int key = -1) { return Poll{PointerState{x, y, buttons}, key}; }
  ScratchDir dir;
  InstalledFakeHost fake;
};

TEST_F(WaitClickTest, CodeIsTheLargestMaskSeenFromPressToRelease) {
  const struct {
    std::initializer_list<unsigned> masks;
    uint16_t code;
  } cases[] = {
      {{1, 0}, 1},          {{2, 0}, 2}, {{1, 3, 1, 0}, 3},  // right added before release
      {{1, 2, 0}, 2},       {{4, 0}, 4}, {{1, 5, 0}, 5},     // largest, not the union
      {{0, 0, 1, 1, 0}, 1},
  };
  for (const auto& c : cases) {
    fake.host.polls.clear();
    for (unsigned m : c.masks) fake.host.polls.push_back(at(100, 100, m));
    wait_click();
    EXPECT_EQ(click_event.code, c.code);
    // An empty script shows that the wait lasted until the final zero mask and did not end at the
    // press.
    EXPECT_TRUE(fake.host.polls.empty());
  }
}

TEST_F(WaitClickTest, PositionIsTakenAtTheRelease) {
  polls({at(10, 10, 1), at(300, 47, 1), at(639, 479, 0)});
  wait_click();
  // Row 479 / 16 + 1 = 30 comes from the release; the poll at y = 47 would have given row 3.
  EXPECT_EQ(click_event.text_row, 479 / 16 + 1);
  EXPECT_EQ(click_event.pixel_x, 639);
  EXPECT_EQ(click_event.pixel_y, 479);
  EXPECT_DOUBLE_EQ(click_event.window_x, 3);
  EXPECT_DOUBLE_EQ(click_event.window_y, -3);
  // The ranges end at the pixel counts: the pointer reaches row 480.
  polls({at(700, 900, 1), at(700, 900, 0)});
  wait_click();
  EXPECT_EQ(click_event.text_row, 31);
  EXPECT_EQ(click_event.pixel_x, 640);
  EXPECT_EQ(click_event.pixel_y, 480);
}

TEST_F(WaitClickTest, EscEndsTheWaitAndKeepsThePreviousClick) {
  polls({at(0, 0, 1), at(0, 0, 0)});
  wait_click();
  const ClickEvent before = click_event;
  polls({at(200, 200, 0, 27)});
  wait_click();
  // Esc shares code 3 with both buttons and returns before any position is stored, so row 1 from
  // the first click stays instead of the 13 that y = 200 would give.
  EXPECT_EQ(click_event.code, 3);
  EXPECT_EQ(click_event.text_row, before.text_row);
  EXPECT_EQ(click_event.window_x, before.window_x);
  EXPECT_EQ(click_event.pixel_x, before.pixel_x);
  EXPECT_EQ(mouse_visibility_count(), 0);  // the pointer stays shown
}

TEST_F(WaitClickTest, OtherKeysAreDroppedOneCodePerPoll) {
  // A key with two codes (0, then 27) ends the wait on its second code.
  fake.host.keys = {'a', 0, 27, 'b'};
  polls({at(0, 0, 0), at(0, 0, 0), at(0, 0, 0), at(0, 0, 0)});
  wait_click();
  EXPECT_EQ(click_event.code, 3);
  // The polls read 'a', 0 and 27 in turn, leaving 'b' queued and the fourth poll unused.
  EXPECT_EQ(fake.host.waiting_polls, 3);
  EXPECT_EQ(fake.host.keys.size(), 1u);
}

TEST_F(WaitClickTest, EscDuringAPressWaitsForTheNextWait) {
  polls({at(0, 0, 1), at(0, 0, 1, 27), at(0, 0, 0), at(0, 0, 0)});
  wait_click();
  EXPECT_EQ(click_event.code, 1);
  EXPECT_EQ(fake.host.keys.size(), 1u);
  wait_click();
  EXPECT_EQ(click_event.code, 3);
  EXPECT_EQ(fake.host.waiting_polls, 4);  // ended at its first poll
}

// The key is checked before the buttons: 'x' is dropped and the same poll's mask 2 still starts
// the click.
TEST_F(WaitClickTest, AKeyAndAPressInOnePollAreBothHandled) {
  polls({at(0, 0, 2, 'x'), at(0, 0, 0)});
  wait_click();
  EXPECT_EQ(click_event.code, 2);
  EXPECT_TRUE(fake.host.keys.empty());
}

TEST_F(WaitClickTest, InitMouseCentresTheHiddenPointer) {
  EXPECT_EQ(mouse_visibility_count(), -1);
  call_mouse_driver(3, 0, 0, 0);
  EXPECT_EQ(mouse_regs.cx, 320);
  EXPECT_EQ(mouse_regs.dx, 240);
}

}  // namespace
