/*
 * Gives tests a directory of their own, small file and text helpers, and a host that plays back
 * prepared input. ScratchDir changes the current directory of the whole process, so the relative
 * names given to the file helpers land inside it. FakeHost feeds the program from its queues of
 * polls and keys and writes what the program asks of the screen mode, pointer and speaker into one
 * list of events, in order.
 */
#include "tests/support/test_support.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/program_reset.h"
#include "base/job_derived.h"
#include "base/records.h"
#include "platform/pc.h"

ScratchDir::ScratchDir() {
  previous_ = std::filesystem::current_path().string();
  std::string pattern = (std::filesystem::temp_directory_path() / "ogive-test-XXXXXX").string();
  // mkdtemp replaces the six X characters in place, which is why the pattern is a string that can
  // be written to.
  path_ = mkdtemp(pattern.data());
  std::filesystem::current_path(path_);
  reset_program_state();
}

ScratchDir::~ScratchDir() {
  reset_program_state();
  // The process must step out of the directory before it is removed. The error_code form of
  // remove_all reports a failure without throwing, as a throw from a destructor would end the test
  // program.
  std::filesystem::current_path(previous_);
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

// A missing file reads as "", just like an empty one; file_exists tells them apart.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void write_file(const std::string& path, const std::string& contents) {
  std::ofstream out(path, std::ios::binary);
  out << contents;
}

bool file_exists(const std::string& path) { return std::filesystem::exists(path); }

void set_job_params(float ds, int16_t toolt, float wt, float dxd, float ogdiam, float oglength) {
  // Starting from a default record keeps values of an earlier test out of the fields not set
  // below.
  job_params = JobParams{};
  job_params.ds = ds;
  job_params.toolt = toolt;
  job_params.wt = wt;
  job_params.dxd = dxd;
  job_params.ogdiam = ogdiam;
  job_params.oglength = oglength;
  job_params.ogive_caliber = ogive_caliber(oglength, ogdiam);
  job_params.stock_radius = stock_radius_of(ds);
}

std::string job_file(const std::string& ds, const std::string& toolt, const std::string& wt, const std::string& dxd,
                     const std::string& ogdiam, const std::string& oglength) {
  return "STARTOFDATA\nds = " + ds + "\ntoolt = " + toolt + "\nwt = " + wt + "\ndxd = " + dxd + "\nogdiam = " + ogdiam +
         "\noglength = " + oglength + "\nENDOFDATA\n";
}

// The text must have bare "\n" ends: "a\n" becomes "a\r\n", but an "\r\n" already there would
// become "\r\r\n".
std::string dos_lines(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

void FakeHost::set_mode(int mode) { events.push_back("mode " + std::to_string(mode)); }

// A poll that does not wait only reports the current state; the queue moves on waiting polls
// alone.
PointerState FakeHost::poll_pointer(bool waiting) {
  if (waiting) {
    waiting_polls++;
    if (!polls.empty()) {
      current = polls.front().state;
      if (polls.front().key >= 0) keys.push_back(polls.front().key);
      polls.pop_front();
    } else {
      // Nothing more to do: let go of the buttons and end the wait as Esc.
      current.buttons = 0;
      // Esc is added only when no key is queued, so prepared keys are read first and repeated
      // waits do not pile up more of them.
      if (keys.empty()) keys.push_back(kEscKey);
    }
  }
  return current;
}

void FakeHost::show_pointer(bool visible) { events.push_back(visible ? "show" : "hide"); }

void FakeHost::warp_pointer(int x, int y) {
  // The new place shows in the next poll that does not wait and holds until a queued Poll replaces
  // the state.
  current.x = x;
  current.y = y;
  events.push_back("warp " + std::to_string(x) + " " + std::to_string(y));
}

int FakeHost::read_key() {
  if (keys.empty()) return kEscKey;
  const int key = keys.front();
  keys.pop_front();
  return key;
}

void FakeHost::speaker_on(double hz) { events.push_back("on " + std::to_string(std::lround(hz))); }

void FakeHost::speaker_off() { events.push_back("off"); }

InstalledFakeHost::InstalledFakeHost() { host_install(&host); }
// This leaves no host installed instead of bringing back an earlier one, so two of these must not
// be nested.
InstalledFakeHost::~InstalledFakeHost() { host_install(nullptr); }
