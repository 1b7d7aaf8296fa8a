// A library the run cannot use: the reason is kept, and a call table asked
// for all the same ends the run with that reason instead of handing out
// calls that are not there.
#include <gtest/gtest.h>

#include "os/lazy_library.h"

TEST(LazyLibraryDeathTest, AMissingLibrarysCallsEndTheRunWithTheReason) {
  LazyLibrary missing("libogive-nowhere.so.0");
  EXPECT_FALSE(missing.usable());
  EXPECT_NE(missing.problem().find("libogive-nowhere.so.0"), std::string::npos) << missing.problem();
  EXPECT_DEATH(missing.ready_or_die(), "ogive: cannot load libogive-nowhere.so.0: .*libogive-nowhere.so.0");
}
