// job_fuzzer: arbitrary bytes as OGIVE.DAT for the whole program.
//
// Each input is written to OGIVE.DAT in a private scratch directory and the
// program runs from start to exit on the scripted host: the job is read and
// checked, the preview drawn with every pass, the report written; then the
// clicks, keys and menu lines that the input's tail asks for (see
// fuzz_input.h), and the exit path. The sanitizers watch for crashes,
// undefined behaviour and leaks; the harness itself aborts when the run ends
// in a way no job can explain, or when the report holds a value that is not
// a finite number, or a job was refused for one that its report would not
// have held.
//
// A valid job may ask for tens of millions of passes. Such inputs are
// skipped (and kept out of the corpus): the bound below keeps every input
// within a few seconds under the sanitizers.
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/job_refusal.h"
#include "app/program.h"
#include "app/program_reset.h"
#include "app/report_range.h"
#include "base/job_derived.h"
#include "base/records.h"
#include "fuzz/fuzz_input.h"
#include "job/job_reader.h"
#include "platform/crt.h"
#include "platform/host/scripted/scripted_host.h"
#include "ui/screen_setup.h"
#include "view/view_setup.h"

namespace {

// A beep waits 100 ms on the millisecond clock. The fuzzer's clock moves one
// millisecond per reading, so a refused job beeps at once, with the same
// sequence of speaker events.
int32_t counting_clock() {
  static uint32_t readings;
  return static_cast<int32_t>(++readings);
}

// Bounds that keep every run within a few seconds under the sanitizers (the
// slowest job they let through, 50000 round-nosed passes, takes under a
// second here). 50000 passes still reach the wrap of the 16-bit pass number.
// A run that redraws counts its passes and outline steps once per drawing.
constexpr double kMaxPasses = 50000;
constexpr double kMaxOutlineSteps = 500000;

std::string scratch_dir;

void write_job_file(const uint8_t* data, size_t size) {
  const int fd = open("OGIVE.DAT", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) std::abort();
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n <= 0) std::abort();
    data += n;
    size -= static_cast<size_t>(n);
  }
  close(fd);
}

// The passes run from 0 to -oglength and the outline from -dxd to the
// window's left edge, both in steps of about dxd (single-precision rounding
// can shorten a step to two thirds of dxd at worst, so the estimate holds
// within a factor of 1.5), once for every drawing. For a job that every rule
// of the job check but the range of the report lets through.
bool small_enough(const JobParams& job, int drawings) {
  const WindowExtents window = fit_window(job.ds, job.wt, job.oglength);
  const double passes = std::max(0.0, static_cast<double>(job.oglength)) / job.dxd;
  const double outline_steps = std::max(0.0, -window.x_left) / job.dxd;
  return passes * drawings <= kMaxPasses && outline_steps * drawings <= kMaxOutlineSteps;
}

bool report_exists() {
  struct stat info;
  return stat("OGIVE.OUT", &info) == 0;
}

std::string read_report() {
  std::ifstream in("OGIVE.OUT", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The report that a job refused for its range would have had, written by
// the program's own steps with the check left out.
std::string report_without_the_check() {
  reset_program_state();
  if (read_job_file() != 0) std::abort();
  job_params.ogive_caliber = ogive_caliber(job_params.oglength, job_params.ogdiam);
  io_stream = crt_fopen("OGIVE.OUT", "wt");
  if (io_stream == nullptr) std::abort();
  setup_screen();
  redraw();
  crt_fcloseall();
  std::string report = read_report();
  unlink("OGIVE.OUT");
  return report;
}

// The fuzzer works in its own directory, so the paths on its command line
// (corpus folders, the dictionary, where findings go) are made absolute
// before it moves there; findings land where it was started.
void make_paths_absolute(int* argc, char*** argv, const std::string& start) {
  static std::vector<std::string> args;
  static std::vector<char*> pointers;
  const auto absolute = [&](const std::string& path) {
    return path.empty() || path[0] == '/' ? path : start + "/" + path;
  };
  bool artifact_flag = false;
  for (int i = 0; i < *argc; i++) {
    const std::string arg = (*argv)[i];
    const size_t equals = arg.find('=');
    const std::string flag = equals == std::string::npos ? "" : arg.substr(0, equals + 1);
    if (i > 0 && arg[0] != '-') {
      args.push_back(absolute(arg));
    } else if (flag == "-artifact_prefix=" || flag == "-exact_artifact_path=" || flag == "-dict=") {
      artifact_flag = artifact_flag || flag != "-dict=";
      args.push_back(flag + absolute(arg.substr(flag.size())));
    } else {
      args.push_back(arg);
    }
  }
  if (!artifact_flag) args.push_back("-artifact_prefix=" + start + "/");
  for (std::string& arg : args) pointers.push_back(arg.data());
  pointers.push_back(nullptr);
  *argc = static_cast<int>(args.size());
  *argv = pointers.data();
}

void remove_scratch_dir() {
  unlink((scratch_dir + "/OGIVE.DAT").c_str());
  unlink((scratch_dir + "/OGIVE.OUT").c_str());
  unlink((scratch_dir + "/events.txt").c_str());
  rmdir(scratch_dir.c_str());
}

// The scratch directory is entered at the first input, not at start-up: with
// -jobs or -fork the controlling process starts its workers with the
// command it was started with, from its own directory, and runs no input.
void enter_scratch_dir() {
  const char* base = std::getenv("TMPDIR");
  scratch_dir = std::string(base != nullptr && *base != 0 ? base : "/tmp") + "/ogive-fuzz-XXXXXX";
  if (mkdtemp(scratch_dir.data()) == nullptr || chdir(scratch_dir.c_str()) != 0) {
    std::perror("job_fuzzer: scratch directory");
    std::abort();
  }
  std::atexit(remove_scratch_dir);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  char start[PATH_MAX];
  if (getcwd(start, sizeof start) == nullptr) std::abort();
  make_paths_absolute(argc, argv, start);
  crt_use_clock(counting_clock);
  // "data written to: OGIVE.OUT" on every run would drown the fuzzer's own
  // lines, which go to standard error.
  const int null_fd = open("/dev/null", O_WRONLY);
  if (null_fd < 0 || dup2(null_fd, STDOUT_FILENO) < 0) std::abort();
  close(null_fd);
  // The program's notes on standard error ("see ogive --check" for most
  // inputs) would drown them as well. Only the program's stream is
  // silenced: libFuzzer took its own copy of the stream at start-up, and
  // the sanitizers write their reports to descriptor 2 itself, which stays.
  if (std::FILE* quiet = std::fopen("/dev/null", "w")) stderr = quiet;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (scratch_dir.empty()) enter_scratch_dir();
  write_job_file(data, size);
  unlink("OGIVE.OUT");

  reset_program_state();
  if (read_job_file() != 0) std::abort();  // the file was just written
  const JobParams job = job_params;
  // The reading too: a shape line's fault refuses a job whose values would run.
  const char* reason = job_refusal_reason(job, &job_reading);
  const bool refused_for_range = reason == kCaliberNotFinite || reason == kRowsNotFinite;
  const FuzzEvents events = events_after_the_job(data, size);
  if (reason == nullptr && !small_enough(job, 1 + events.left_clicks)) return -1;

  std::ofstream("events.txt") << events.script;
  std::string error;
  const std::unique_ptr<ScriptedHost> host = ScriptedHost::open("events.txt", nullptr, &error);
  if (host == nullptr) std::abort();  // every line of the events is well formed
  reset_program_state();
  host_install(host.get());
  const int status = run_ogive();
  host_install(nullptr);
  // In this directory the report can always be created and written, so a
  // status of 1 can only be a refused job, which must leave no report.
  const bool refused = reason != nullptr;
  if (status != (refused ? 1 : 0)) std::abort();
  if (report_exists() == refused) std::abort();
  if (!refused) {
    const std::string report = read_report();
    if (holds_a_value_that_is_not_finite(report) || !whole_identical_copies(report)) std::abort();
  } else if (refused_for_range && small_enough(job, 1)) {
    if (!holds_a_value_that_is_not_finite(report_without_the_check())) std::abort();
  }
  return 0;
}
