// headless_host: terminal keys, a still pointer, no screen.
#include "platform/host/headless/headless_host.h"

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

// Sleeps until a key is there, the input ended or a signal came.
void HeadlessHost::wait_for_key() {
  if (no_more_keys()) return;
  input_->read_available();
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
