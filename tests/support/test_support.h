// Shared pieces of the tests: a scratch directory that the test runs in,
// file helpers, and a host whose input is a list of pointer states.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/host/host.h"

// Creates a fresh directory, makes it the current one, and removes it (and
// returns to the old directory) at the end of the test. Also resets every
// program-wide record.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::string previous_;
};

std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& contents);
bool file_exists(const std::string& path);

// A job file with these values, as a user would write it.
std::string job_file(const std::string& ds, const std::string& toolt, const std::string& wt, const std::string& dxd,
                     const std::string& ogdiam, const std::string& oglength);

// Fills job_params with these six values and the two the program derives
// from them (the caliber as the driver stores it, the stock radius as
// setup_view does), for tests that run one part of the program alone.
void set_job_params(float ds, int16_t toolt, float wt, float dxd, float ogdiam, float oglength);

// Turns "\n" into "\r\n": the report and the console use DOS line ends.
std::string dos_lines(const std::string& text);

// One waiting poll of the pointer: the state it finds, and a key that
// arrives with it (-1 for none).
struct Poll {
  PointerState state;
  int key = -1;
};

// A host for unit tests, on the quiet host: every waiting poll takes the
// next Poll from the queue; once the queue is empty the buttons are let go
// and Esc waits. Keys come from a queue (Esc when it is empty), and speaker,
// mode and pointer events are recorded. Frames are not looked at.
class FakeHost : public QuietHost {
 public:
  std::deque<Poll> polls;
  std::deque<int> keys;
  PointerState current;
  std::vector<std::string> events;  // "on 440", "off", "show", "hide", "warp X Y", "mode N"
  int waiting_polls = 0;

  void set_mode(int mode) override;
  PointerState poll_pointer(bool waiting) override;
  void show_pointer(bool visible) override;
  void warp_pointer(int x, int y) override;
  bool key_waiting() override { return !keys.empty(); }
  int read_key() override;
  void speaker_on(double hz) override;
  void speaker_off() override;
};

// Installs a FakeHost for the scope of a test.
class InstalledFakeHost {
 public:
  InstalledFakeHost();
  ~InstalledFakeHost();
  FakeHost host;
};
