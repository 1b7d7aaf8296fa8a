// The pointer as the program's polls see it: no press may be lost between
// two polls, and buttons pressed together combine.
#include <gtest/gtest.h>

#include "platform/host/shared/pointer_queue.h"

namespace {

TEST(DesktopPointer, NothingNewReportsTheLastStateAgain) {
  PointerQueue pointer;
  EXPECT_FALSE(pointer.changed());
  const PointerState first = pointer.report();
  EXPECT_EQ(first.x, 320);
  EXPECT_EQ(first.y, 240);
  EXPECT_EQ(first.buttons, 0u);
  pointer.moved(10, 20);
  EXPECT_TRUE(pointer.changed());
  pointer.moved(30, 40);
  const PointerState moved = pointer.report();
  EXPECT_EQ(moved.x, 30);
  EXPECT_EQ(moved.y, 40);
  EXPECT_FALSE(pointer.changed());
  EXPECT_EQ(pointer.report().x, 30);
}

TEST(DesktopPointer, QuickClickIsReportedOverTwoPolls) {
  PointerQueue pointer;
  pointer.button(100, 200, 1, true);
  pointer.button(100, 200, 1, false);
  EXPECT_EQ(pointer.report().buttons, 1u);
  EXPECT_TRUE(pointer.changed());
  const PointerState released = pointer.report();
  EXPECT_EQ(released.buttons, 0u);
  EXPECT_EQ(released.x, 100);
  EXPECT_EQ(released.y, 200);
}

TEST(DesktopPointer, ReleaseIsReportedWhereItHappened) {
  PointerQueue pointer;
  pointer.button(10, 10, 1, true);
  pointer.moved(50, 60);
  pointer.button(70, 80, 1, false);
  pointer.moved(90, 95);
  const PointerState pressed = pointer.report();
  EXPECT_EQ(pressed.buttons, 1u);
  EXPECT_EQ(pressed.x, 50);  // the last place before the release
  const PointerState released = pointer.report();
  EXPECT_EQ(released.buttons, 0u);
  EXPECT_EQ(released.x, 90);  // motion after the release merges into it
  EXPECT_EQ(released.y, 95);
}

TEST(DesktopPointer, BothButtonsBetweenPollsCombine) {
  // Left down, right down, right up, left up, all before one poll.
  PointerQueue pointer;
  pointer.button(5, 5, 1, true);
  pointer.button(5, 5, 2, true);
  pointer.button(5, 5, 2, false);
  pointer.button(5, 5, 1, false);
  EXPECT_EQ(pointer.report().buttons, 3u);
  EXPECT_EQ(pointer.report().buttons, 1u);
  EXPECT_EQ(pointer.report().buttons, 0u);
}

TEST(DesktopPointer, EveryReleaseGetsAPollOfItsOwn) {
  PointerQueue pointer;
  pointer.button(5, 5, 1, true);
  EXPECT_EQ(pointer.report().buttons, 1u);
  // Left up and right down before the next poll: showing 2 at once would
  // turn the end of a left click into the middle of a right one.
  pointer.button(5, 5, 1, false);
  pointer.button(5, 5, 2, true);
  EXPECT_EQ(pointer.report().buttons, 0u);
  EXPECT_EQ(pointer.report().buttons, 2u);
  EXPECT_FALSE(pointer.changed());
}

TEST(DesktopPointer, ManyClicksBetweenPollsAreEachSeen) {
  PointerQueue pointer;
  for (int i = 0; i < 3; ++i) {
    pointer.button(i, i, 4, true);
    pointer.button(i, i, 4, false);
  }
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(pointer.report().buttons, 4u) << i;
    EXPECT_EQ(pointer.report().buttons, 0u) << i;
  }
  EXPECT_FALSE(pointer.changed());
}

TEST(DesktopPointer, WarpMovesEvenWhatIsNotReportedYet) {
  PointerQueue pointer;
  pointer.button(10, 10, 1, true);
  pointer.warped(320, 240);
  const PointerState pressed = pointer.report();
  EXPECT_EQ(pressed.buttons, 1u);
  EXPECT_EQ(pressed.x, 320);
  EXPECT_EQ(pressed.y, 240);
}

TEST(DesktopPointer, ReleaseAllEndsAHeldPress) {
  PointerQueue pointer;
  pointer.button(10, 10, 3, true);
  EXPECT_EQ(pointer.report().buttons, 3u);
  pointer.button(10, 10, 4, true);  // never reported
  pointer.release_all();
  EXPECT_EQ(pointer.report().buttons, 0u);
  EXPECT_FALSE(pointer.changed());
}

}  // namespace
