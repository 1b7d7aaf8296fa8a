// headless_host: terminal keys, a still pointer, no screen.
#include "platform/host/headless_host.h"

#include <cstdlib>

#include <termios.h>
#include <unistd.h>

#include "platform/host/signals.h"
#include "platform/host/terminal_input.h"
#include "platform/pc.h"

namespace {

constexpr int kStdin = 0;

// Kept outside the host object because exit() and the signal handler must
// be able to put the terminal back after the host is out of reach.
termios terminal_before;
bool terminal_taken = false;

void restore_terminal() {
  if (!terminal_taken) return;
  host_restore_terminal_on_signal(kStdin, nullptr);
  tcsetattr(kStdin, TCSANOW, &terminal_before);
  terminal_taken = false;
}

// Raw enough for one key at a time without echo; ISIG stays so Ctrl-C
// still reaches the signal handler, and output processing stays so other
// messages on the terminal keep their line ends.
bool take_terminal() {
  if (tcgetattr(kStdin, &terminal_before) != 0) return false;
  termios raw = terminal_before;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
  raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  static bool exit_hook_registered = false;
  if (!exit_hook_registered) {
    std::atexit(restore_terminal);
    exit_hook_registered = true;
  }
  host_restore_terminal_on_signal(kStdin, &terminal_before);
  terminal_taken = true;
  if (tcsetattr(kStdin, TCSANOW, &raw) != 0) {
    restore_terminal();
    return false;
  }
  return true;
}

}  // namespace

HeadlessHost::HeadlessHost() {
  host_watch_signals();
  if (isatty(kStdin) && take_terminal()) input_ = std::make_unique<TerminalInput>(kStdin);
}

HeadlessHost::~HeadlessHost() {
  if (input_) restore_terminal();
}

bool HeadlessHost::no_more_keys() const { return !input_ || input_->ended() || host_interrupted(); }

// Sleeps until a key is there, the input ended or a signal came.
void HeadlessHost::wait_for_key() {
  if (no_more_keys()) return;
  input_->read_available();
  while (input_->decoder.keys.empty() && !no_more_keys()) input_->wait(-1);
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
