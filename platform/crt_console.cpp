// The crt's clock, console keys and square root, and the reset between runs.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include <chrono>
#include <cmath>

#include "platform/crt.h"
#include "platform/crt_internal.h"
#include "platform/host/host.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

// Set during static initialisation, i.e. when the program starts.
SteadyClock::time_point clock_origin = SteadyClock::now();

CrtClock replacement_clock = nullptr;

}  // namespace

void crt_use_clock(CrtClock clock) { replacement_clock = clock; }

int32_t crt_clock_ms() {
  if (replacement_clock != nullptr) return replacement_clock();
  auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - clock_origin);
  // A 32-bit count wraps after 24.8 days; the narrowing runs through
  // unsigned so the wrap is modular and not an overflow.
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(elapsed.count())));
}

bool crt_kbhit() { return host().key_waiting(); }

int crt_getch() { return host().read_key(); }

double crt_sqrt_domain_error() {
  // One write, so the report cannot be torn apart by other output.
  static const char kMessage[] = "sqrt: DOMAIN error\r\n";
  crt_write_all(STDERR_FILENO, kMessage, sizeof kMessage - 1);
  return 0;
}

void crt_open_standard_descriptors() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // open() takes the lowest free descriptor, which is this one: the ones
    // below it are open by now.
    int opened = open("/dev/null", O_RDWR);
    if (opened >= 0 && opened != fd) close(opened);
  }
}

void crt_reset() {
  crt_discard_streams();
  clock_origin = SteadyClock::now();
}
