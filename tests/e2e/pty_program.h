// The built program run on a pseudo-terminal, as from a user's terminal
// window or an SSH session: the test plays the terminal. It reads what the
// program writes, types bytes, resizes the window, sends signals or hangs
// up, and reads the terminal's settings before and after.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <functional>
#include <string>
#include <vector>

struct PtySize {
  unsigned short cols = 80;
  unsigned short rows = 24;
  unsigned short width_px = 0;  // 0: the terminal does not say
  unsigned short height_px = 0;
};

class PtyProgram {
 public:
  // Starts `program` in `dir` on a new pseudo-terminal of `size`, without a
  // display, with `env` (NAME=VALUE each) added to the environment; a NAME
  // alone removes that variable. in_child, when given, runs in the child
  // just before the program starts (a resource limit, say).
  PtyProgram(const std::string& dir, const std::string& program, const std::vector<std::string>& env, PtySize size = {},
             const std::function<void()>& in_child = nullptr);
  ~PtyProgram();  // a program still running is killed
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  // Called with each piece the program writes, so a test can answer the
  // program's questions as a terminal would.
  std::function<void(const std::string& piece)> answer;

  pid_t pid() const { return pid_; }
  // Every byte the program wrote to the terminal so far.
  const std::string& output() const { return output_; }
  // The terminal's settings as `stty -a` shows them (taken from the
  // program's terminal, also after it ended).
  termios settings() const;
  // The settings the terminal had when the program was started on it: what
  // it must give back. (Read after the start, the program may already have
  // taken the terminal.)
  const termios& settings_given() const { return given_; }

  // Reads what the program writes for about ms milliseconds.
  void pump(int ms);
  // A terminal that stops reading (a stuck link): until resumed, the waits
  // below only wait, and what the program writes stays in the terminal's
  // buffer until it is full.
  void stop_reading(bool stopped) { stopped_ = stopped; }
  // True while the program is blocked in a write to the terminal.
  bool blocked_writing() const;
  // True while the program is stopped (SIGSTOP, SIGTSTP).
  bool stopped() const { return process_state() == 'T'; }
  // The terminal's own side, as the shell holds it: to set it as a shell
  // does while the program is stopped.
  int terminal() const { return slave_; }
  // Every wait below ends as soon as what it waits for happens; its bound is
  // kPatience times timeout_ms, so that a busy machine (a parallel build
  // beside the tests, the sanitizers) fails no test that would pass.
  static constexpr int kPatience = 3;

  // Reads until ready() holds; false after the bound.
  bool wait_for(const std::function<bool()>& ready, int timeout_ms);
  // Reads until the output from byte `from` on holds `text`.
  bool wait_output(const std::string& text, int timeout_ms, size_t from = 0);
  // Reads until the program sleeps, waiting for input, with nothing more
  // to write for a while.
  bool wait_sleeping(int timeout_ms);

  void type(const std::string& bytes);
  void resize(PtySize size);
  void signal(int number);
  // Reads until a signal sent to the program is no longer pending: the
  // program has taken it, and the same signal sent again is a second one.
  bool wait_signal_taken(int number, int timeout_ms);
  // The terminal goes away, as when its window is closed or the link drops.
  void hang_up();

  // Waits for the program to end: its exit status, 128 + the signal that
  // killed it, or -1 if it did not end in time (it is then killed).
  int wait_exit(int timeout_ms);

 private:
  bool read_some(int timeout_ms);
  char process_state() const;

  pid_t pid_ = -1;
  int master_ = -1;
  // Held open by the test too, so that what the program wrote just before
  // it ended can still be read.
  int slave_ = -1;
  std::string output_;
  termios given_{};
  int status_ = -1;
  bool stopped_ = false;
};

// Two sets of terminal settings are the same in every field stty shows.
bool same_settings(const termios& a, const termios& b);
