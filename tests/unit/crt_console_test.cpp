// crt console services: the square root's report on the error output, the
// millisecond clock, keys through the host, and the reset between runs.
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <thread>

#include "platform/crt.h"
#include "platform/host/host.h"
#include "tests/support/output_capture.h"
#include "tests/support/test_support.h"

namespace {

TEST(CrtSqrt, NegativeArgumentGivesZeroAndAReport) {
  double result = -1;
  // The result starts at -1, so a zero can only come from the call.
  std::string errors = capture_output({STDERR_FILENO}, [&] { result = crt_sqrt(-1e-9); });
  EXPECT_EQ(result, 0.0);
  EXPECT_EQ(errors, "sqrt: DOMAIN error\r\n");
}

TEST(CrtSqrt, OtherArgumentsAreQuiet) {
  // Each start value differs from the result expected below, so a call that never assigns makes
  // the test fail.
  double four = 0, zero = 1, negative_zero = 1, nan = 0;
  std::string errors = capture_output({STDERR_FILENO}, [&] {
    four = crt_sqrt(16.0);
    zero = crt_sqrt(0.0);
    negative_zero = crt_sqrt(-0.0);
    nan = crt_sqrt(std::numeric_limits<double>::quiet_NaN());
  });
  EXPECT_EQ(errors, "");
  EXPECT_EQ(four, 4.0);
  EXPECT_EQ(zero, 0.0);
  // Negative zero compares equal to 0.0, so this holds for a zero of either sign.
  EXPECT_EQ(negative_zero, 0.0);
  EXPECT_TRUE(std::isnan(nan));
}

TEST(CrtSqrt, ReportInterleavesWithStandardOutput) {
  // Both descriptors go into one string, so the order is tested too: text held back in a buffer
  // would land after the report.
  std::string both = capture_output({STDOUT_FILENO, STDERR_FILENO}, [] {
    crt_printf("before\n");
    crt_sqrt(-2);
    crt_printf("after");
  });
  EXPECT_EQ(both, "before\nsqrt: DOMAIN error\r\nafter");
}

TEST(CrtClock, CountsMillisecondsFromTheReset) {
  crt_reset();
  int32_t start = crt_clock_ms();
  EXPECT_GE(start, 0);
  EXPECT_LT(start, 1000);  // a busy machine may keep this thread waiting
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  int32_t later = crt_clock_ms();
  EXPECT_GE(later - start, 30);
  EXPECT_LT(later - start, 5000);
  crt_reset();
  // As start is at least 0, later is at least 30; a clock that kept running through the reset
  // would read no less than later.
  EXPECT_LT(crt_clock_ms(), later);
}

TEST(CrtKeys, ComeFromTheInstalledHost) {
  FakeHost keys;
  keys.keys = {'a', 27};
  host_install(&keys);
  EXPECT_TRUE(crt_kbhit());
  EXPECT_EQ(crt_getch(), 'a');
  EXPECT_EQ(crt_getch(), 27);
  EXPECT_FALSE(crt_kbhit());
  // Detaches the local host before it goes out of scope.
  host_install(nullptr);
  // With no host there is no input: every wait reads Esc.
  EXPECT_TRUE(crt_kbhit());
  EXPECT_EQ(crt_getch(), 27);
}

TEST(CrtReset, ClosesStreamsWithoutWritingTheirBlocks) {
  // The process id keeps test runs at the same time off each other's file.
  std::string name = ::testing::TempDir() + "crt_reset_" + std::to_string(getpid()) + ".txt";
  TextStream* s = crt_fopen(name.c_str(), "wt");
  ASSERT_NE(s, nullptr);
  crt_fprintf(s, "never written\n");
  // The line takes 15 bytes with its CR LF, far short of the 512-byte block, so it is still
  // unwritten here.
  crt_reset();
  // Zero streams closed means the reset had already closed s.
  EXPECT_EQ(crt_fcloseall(), 0);
  TextStream* check = crt_fopen(name.c_str(), "rt");
  ASSERT_NE(check, nullptr);
  char buf[32];
  EXPECT_EQ(crt_fgets(buf, sizeof buf, check), nullptr);
  crt_fclose(check);
  unlink(name.c_str());
}

}  // namespace
