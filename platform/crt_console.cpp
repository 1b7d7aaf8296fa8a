// The crt's clock, console keys and square root, and the reset between runs.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include <cmath>

#include "platform/crt.h"
#include "platform/crt_internal.h"
#include "platform/host/host.h"

// The clock is the machine's (platform/host/host.h), which the scripted
// host's log reads too.
void crt_use_clock(CrtClock clock) { host_use_clock(clock); }

int32_t crt_clock_ms() { return host_clock_ms(); }

bool crt_kbhit() { return host().key_waiting(); }

int crt_getch() { return host().read_key(); }

void crt_show_note(const char* text) { host().show_note(text); }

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
  host_restart_clock();
}
