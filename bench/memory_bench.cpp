// Peak memory of the built program (build/ogive, headless) on the
// million-pass job.
//
// The peak comes from /usr/bin/time (Debian's package "time"), not from our
// own wait4: a child's peak starts at the size of the process that forked
// it, and this benchmark program is larger than the one it measures.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/support/test_support.h"

namespace {

constexpr const char* kTime = "/usr/bin/time";

void BM_PeakMemoryOfMillionPassRun(benchmark::State& state) {
  const int toolt = static_cast<int>(state.range(0));
  if (access(kTime, X_OK) != 0) {
    state.SkipWithError("needs /usr/bin/time (Debian package time)");
    return;
  }
  ScratchDir dir;
  write_file("OGIVE.DAT", job_file("1", std::to_string(toolt), "0.1", "1e-6", "0.75", "1"));
  std::string time = kTime;
  std::string format = "-f%M";
  std::string output = "-opeak.txt";
  std::string program = OGIVE_BINARY_DIR "/ogive";
  char* argv[] = {time.data(), format.data(), output.data(), program.data(), nullptr};
  // An empty environment has no display: the headless host, which ends at
  // the first wait.
  char* env[] = {nullptr};
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  long peak_kb = 0;
  for (auto _ : state) {
    pid_t child;
    int status = 0;
    if (posix_spawn(&child, kTime, &files, nullptr, argv, env) != 0 || waitpid(child, &status, 0) != child ||
        !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("build/ogive failed");
      break;
    }
    std::ifstream("peak.txt") >> peak_kb;
  }
  posix_spawn_file_actions_destroy(&files);
  state.counters["peak_rss_kB"] = static_cast<double>(peak_kb);
  state.SetLabel(toolt != 0 ? "flat tool" : "round-nosed tool");
}
BENCHMARK(BM_PeakMemoryOfMillionPassRun)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
