// window_watchdog: the X connection cut under a call stuck after an end request.
#include "platform/host/desktop/window_watchdog.h"

#include <atomic>
#include <cerrno>
#include <chrono>

#include <poll.h>

#include "platform/host/desktop/x11_errors.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kLookMs = 50;
// Well inside the 2 s an end request may take, and far above any call to a
// server that answers.
constexpr auto kStuckAfter = std::chrono::milliseconds(500);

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
    if (Clock::now() - since >= kStuckAfter) {
      cut_x11_connection();
      return;
    }
  }
}
