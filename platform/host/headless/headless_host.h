// headless_host: a host with no display, for runs without a screen.
//
// Nothing is shown and nothing sounds. Keys come from the terminal when
// standard input is one, decoded as the terminal host decodes them (a
// cursor or function key is 0 and its scan code, Esc alone is 27); the
// terminal is then raw and silent (Ctrl-C still signals) while the host lives, and is put back on every way out: the
// destructor, exit(), the end-of-run signals and a crash. When standard input is not a
// terminal there is no input at all: a key always waits and it is Esc, so
// the first wait of the program ends the run normally.
//
// Waiting for a click sleeps until a key arrives or a signal comes, so an
// idle preview costs no CPU. The first such wait says on standard error that
// the terminal shows no picture, with TERM and how to end the run.
#pragma once

#include <memory>

#include "platform/host/host.h"
#include "platform/host/tty/tty_input.h"

class HeadlessHost : public Host {
 public:
  HeadlessHost();
  ~HeadlessHost() override;
  HeadlessHost(const HeadlessHost&) = delete;
  HeadlessHost& operator=(const HeadlessHost&) = delete;

  void set_mode(int) override {}
  void frame_changed(const uint8_t*, const uint32_t*) override {}
  PointerState poll_pointer(bool waiting) override;
  void show_pointer(bool) override {}
  void warp_pointer(int x, int y) override;
  bool key_waiting() override;
  int read_key() override;
  void speaker_on(double) override {}
  void speaker_off() override {}
  bool shows_screen() override { return false; }
  bool reads_screen_text() override { return false; }

 private:
  bool no_more_keys() const;
  void wait_for_key();
  void say_why_nothing_shows();

  std::unique_ptr<TerminalInput> input_;  // null: no keys at all
  bool announced_ = false;                // the line on standard error, once
  PointerState pointer_;                  // moves only when the program warps it
};

std::unique_ptr<Host> make_headless_host();
