// scripted_host: input from a script file, screen snapshots as PNG.
//
// Used by the end-to-end tests and for automating the tool. The script has
// one command a line; blank lines and lines whose first non-blank character
// is "#" are skipped:
//
//   move X Y      pointer to pixel X, Y (may lie off screen: the driver clamps)
//   press MASK    buttons |= MASK (1 left, 2 right, 4 middle; 1..7)
//   release MASK  buttons &= ~MASK
//   key CODE      one console character code (0..255) waits
//   snap FILE     the screen as last presented, as a 640x480 16-colour PNG
//
// A snapshot that cannot be written is reported at once on standard error
// with the script's name and line; the run goes on, and snapshot_failed()
// tells the caller afterwards.
//
// The program takes one script line each time it polls the pointer while
// the pointer is shown (that is, while it waits for a click); snap lines run
// as they are reached and do not count as the line taken. Once the script
// is used up, every such poll finds the buttons released and Esc waiting,
// so no script can leave the program hanging. The host never blocks.
//
// The optional log gets one line per host event, "<ms> speaker on <hz>",
// "<ms> speaker off" and "<ms> mode <N>", each flushed at once.
#pragma once

#include <cstdio>
#include <deque>
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/host.h"
#include "platform/host/scripted/script_reader.h"

class ScriptedHost : public Host {
 public:
  // Reads the script at script_path and opens the log at log_path (null:
  // no log). Null, with a message in *error, when the script cannot be read
  // or has a bad line, or the log cannot be opened.
  static std::unique_ptr<ScriptedHost> open(const std::string& script_path, const char* log_path, std::string* error);

  ~ScriptedHost() override;
  ScriptedHost(const ScriptedHost&) = delete;
  ScriptedHost& operator=(const ScriptedHost&) = delete;

  void set_mode(int mode) override;
  void frame_changed(const uint8_t* pixels, const uint32_t* palette) override;
  PointerState poll_pointer(bool waiting) override;
  void show_pointer(bool) override {}
  void warp_pointer(int x, int y) override;
  bool key_waiting() override;
  int read_key() override;
  void speaker_on(double hz) override;
  void speaker_off() override;

  // Whether some snap line could not be written.
  bool snapshot_failed() const { return snapshot_failed_; }

 private:
  ScriptedHost(std::string script_name, std::vector<ScriptCommand> commands, std::FILE* log);
  bool script_used_up() const;
  void carry_out(const ScriptCommand& command);
  void snap(const ScriptCommand& command);
  void log_line(const char* format, ...) const __attribute__((format(printf, 2, 3)));

  std::string script_name_;
  std::vector<ScriptCommand> commands_;
  size_t next_ = 0;
  bool script_ended_ = false;  // a waiting poll found no line left
  bool snapshot_failed_ = false;
  std::FILE* log_ = nullptr;
  PointerState pointer_;
  std::deque<int> keys_;
  const uint8_t* pixels_ = nullptr;
  const uint32_t* palette_ = nullptr;
};
