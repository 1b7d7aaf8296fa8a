// Whole runs against their floors, as processes, in one run of the
// benchmarks: build/ogive headless beside the C floor program
// (bench/floor/schedule_floor.c), which reads the same job and writes the
// same report in the same writes and nothing else. Each pair is run in
// turn, so that both meet the same machine, and the figure is their ratio
// pair by pair, its median.
//
//   StartUp         the example job: the start of the process, nearly all
//   MillionPasses/1 the million-pass job, flat tool, from a fresh file
//   MillionPasses/0 the same, round-nosed tool
//   MillionPassSheet `ogive --sheet` on the flat tool's million-pass job
//                   (9,907 pages), against cairo setting the same rows as
//                   text alone with one font (bench/floor/sheet_text_floor.c)
//
// Before each run the old report is removed, for both. The first pair's
// reports are compared byte for byte: a floor that wrote other bytes
// would be no floor.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/report_oracle.h"
#include "tests/support/test_support.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// As a user starts a run that shows nothing: no display, no terminal type,
// empty input, the closing line thrown away.
std::vector<std::string> headless_environment() {
  std::vector<std::string> env;
  for (char** var = environ; *var != nullptr; ++var) {
    const std::string setting = *var;
    const std::string name = setting.substr(0, setting.find('='));
    if (name != "DISPLAY" && name != "WAYLAND_DISPLAY" && name != "TERM") env.push_back(setting);
  }
  return env;
}

// The run's wall time in seconds, from a folder without OGIVE.OUT, or a
// negative number when it failed.
double timed_run(const std::vector<std::string>& command, const std::vector<std::string>& env) {
  std::remove("OGIVE.OUT");
  const std::string& program = command.front();
  std::vector<char*> envp;
  for (const std::string& setting : env) envp.push_back(const_cast<char*>(setting.c_str()));
  envp.push_back(nullptr);
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  const Clock::time_point start = Clock::now();
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, program.c_str(), &files, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&files);
  if (failed != 0) return -1.0;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1.0;
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0.0 : values[values.size() / 2];
}

using Command = std::vector<std::string>;

const Command kRun = {OGIVE_BINARY_DIR "/ogive"};
const Command kScheduleFloor = {OGIVE_BINARY_DIR "/ogive_schedule_floor"};

// The job in a scratch folder, the program and the floor in turn; with
// same_report, the floor's OGIVE.OUT must be the program's.
void run_against_floor(benchmark::State& state, const std::string& job, const Command& ogive = kRun,
                       const Command& floor = kScheduleFloor, bool same_report = true) {
  ScratchDir dir;
  write_file("OGIVE.DAT", job);
  const std::vector<std::string> env = headless_environment();
  if (timed_run(ogive, env) <= 0.0) return state.SkipWithError("the program failed");
  const std::string report = same_report ? read_file("OGIVE.OUT") : std::string();
  if (timed_run(floor, env) <= 0.0) return state.SkipWithError("the floor failed");
  if (same_report && read_file("OGIVE.OUT") != report) {
    return state.SkipWithError("the floor's report differs from the program's");
  }
  std::vector<double> ratios, ogive_times, floor_times;
  for (auto _ : state) {
    const double floor_time = timed_run(floor, env);
    const double ogive_time = timed_run(ogive, env);
    if (floor_time <= 0.0 || ogive_time <= 0.0) {
      state.SkipWithError("a run failed");
      break;
    }
    state.SetIterationTime(ogive_time);
    ratios.push_back(ogive_time / floor_time);
    ogive_times.push_back(ogive_time);
    floor_times.push_back(floor_time);
  }
  state.counters["ratio"] = median(ratios);
  state.counters["ogive_ms"] = median(ogive_times) * 1e3;
  state.counters["floor_ms"] = median(floor_times) * 1e3;
}

void BM_StartUpAgainstFloor(benchmark::State& state) { run_against_floor(state, kExampleJob); }
BENCHMARK(BM_StartUpAgainstFloor)->Iterations(50)->UseManualTime()->Unit(benchmark::kMillisecond);

// ds 1, wt 0.1, dxd 1e-6, ogdiam 0.75, oglength 1: 990523 passes, a 30 MB
// report. Arg: the tool type (1 flat, 0 round-nosed).
std::string million_pass_job(int toolt) { return job_file("1", std::to_string(toolt), "0.1", "1e-6", "0.75", "1"); }

void BM_MillionPassesAgainstFloor(benchmark::State& state) {
  run_against_floor(state, million_pass_job(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_MillionPassesAgainstFloor)->Arg(1)->Arg(0)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

// A pair takes some 20 s.
void BM_MillionPassSheetAgainstFloor(benchmark::State& state) {
  const Command sheet = {OGIVE_BINARY_DIR "/ogive", "--sheet"};
  const Command floor = {OGIVE_BINARY_DIR "/ogive_sheet_text_floor", OGIVE_FONT_DIR "/DejaVuSansMono.ttf"};
  run_against_floor(state, million_pass_job(1), sheet, floor, false);
}
BENCHMARK(BM_MillionPassSheetAgainstFloor)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
