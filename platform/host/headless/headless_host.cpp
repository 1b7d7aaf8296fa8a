// headless_host: terminal keys, a still pointer, no screen.
#include "platform/host/headless/headless_host.h"

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

#include "os/exit_guard.h"
#include "os/file_watch.h"
#include "platform/host/tty/raw_input.h"
#include "platform/host/tty/tty_input.h"
#include "platform/pc.h"

namespace {

constexpr int kStdin = 0;

}  // namespace

HeadlessHost::HeadlessHost() {
  if (isatty(kStdin) && take_raw_input(kStdin)) input_ = std::make_unique<TerminalInput>(kStdin);
}

HeadlessHost::~HeadlessHost() {
  if (input_) give_back_input();
}

bool HeadlessHost::no_more_keys() const { return !input_ || input_->ended() || exit_requested(); }

// A user at a terminal that shows no picture (no terminal type known, or
// the output going elsewhere) would see the run wait with nothing on the
// screen: one line says why, and how to end it.
void HeadlessHost::say_why_nothing_shows() {
  if (announced_) return;
  announced_ = true;
  const char* term = std::getenv("TERM");
  std::fprintf(stderr, "no picture on this terminal (TERM=%s): press Esc to end, or run with --no-preview\n",
               term != nullptr ? term : "");
  std::fflush(stderr);
}

// Sleeps until a key is there, the input ended or a signal came.
void HeadlessHost::wait_for_key() {
  if (no_more_keys()) return;
  input_->read_available();
  if (input_->decoder.keys.empty()) say_why_nothing_shows();
  while (input_->decoder.keys.empty() && !no_more_keys() && !file_watch_ready()) input_->wait(-1);
}

PointerState HeadlessHost::poll_pointer(bool waiting) {
  if (waiting) wait_for_key();
  return pointer_;
}

void HeadlessHost::warp_pointer(int x, int y) {
  pointer_.x = x;
  pointer_.y = y;
}

bool HeadlessHost::key_waiting() {
  if (no_more_keys()) return true;
  input_->read_available();
  return !input_->decoder.keys.empty() || no_more_keys();
}

int HeadlessHost::read_key() {
  wait_for_key();
  if (input_ && !input_->decoder.keys.empty()) {
    const int code = input_->decoder.keys.front();
    input_->decoder.keys.pop_front();
    return code;
  }
  return kEscKey;  // the end of input, or a request to end the run
}

std::unique_ptr<Host> make_headless_host() { return std::make_unique<HeadlessHost>(); }
