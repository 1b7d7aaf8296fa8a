// window_watchdog: the X connection cut under a call stuck after an end request.
#include "platform/host/desktop/window_watchdog.h"

#include <atomic>
#include <cerrno>
#include <chrono>

#include <cstdio>

#include <poll.h>

#include "os/exit_guard.h"
#include "platform/host/desktop/x11_errors.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kLookMs = 50;
// Well inside the 2 s an end request may take, and far above any call to a
// server that answers.
constexpr auto kStuckAfter = std::chrono::milliseconds(500);
// A call the cut did not bring back: the library waits on the dead
// connection for an answer that cannot come. Still inside the 2 s.
constexpr auto kLostAfter = std::chrono::milliseconds(1500);

std::atomic<unsigned> calls_begun{0};
std::atomic<int> calls_open{0};

}  // namespace

WindowCall::WindowCall() {
  calls_begun.fetch_add(1);
  calls_open.fetch_add(1);
}

WindowCall::~WindowCall() { calls_open.fetch_sub(1); }

void watch_window_calls_after_request(int stop) {
  bool watching = false;
  bool cut = false;
  unsigned watched = 0;
  Clock::time_point since;
  pollfd stopped = {stop, POLLIN, 0};
  for (;;) {
    const int ready = poll(&stopped, 1, kLookMs);
    if (ready > 0 || (ready < 0 && errno != EINTR)) return;
    const unsigned call = calls_begun.load();
    if (calls_open.load() == 0) {
      watching = false;
      continue;
    }
    // A call counts from when it was first seen here, so never from before
    // the request.
    if (!watching || call != watched) {
      watching = true;
      watched = call;
      since = Clock::now();
      continue;
    }
    const auto stuck = Clock::now() - since;
    if (stuck >= kLostAfter) {
      std::fprintf(stderr, "ogive: the window system does not come back; the run ends at once\n");
      exit_guard_repeat_request();
      return;
    }
    if (stuck >= kStuckAfter && !cut) {
      cut_x11_connection();
      cut = true;
    }
  }
}
