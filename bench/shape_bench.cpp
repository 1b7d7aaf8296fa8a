// The million-pass job of program_bench.cpp in every nose shape, each run
// in turns with the same job as a tangent ogive: x_tangent is the shape's
// total time over the tangent ogive's. Goal: at most 1.5.
#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "app/program.h"
#include "app/program_reset.h"
#include "base/nose_shape.h"
#include "bench/floors.h"
#include "tests/support/output_capture.h"
#include "tests/support/test_support.h"

namespace {

// The shapes' lines, in the order of NoseShape after the tangent ogive; the
// secant bulges past R (0.375) and makes the outline take every step.
const char* const kShapeLines[] = {"secant 0.6", "conical",   "elliptical", "parabolic 0.5",
                                   "power 0.5",  "haack 0.3", "vonkarman",  "lvhaack"};

std::string million_pass_job(int toolt, const std::string& shape) {
  std::string job = job_file("1", std::to_string(toolt), "0.1", "1e-6", "0.75", "1");
  if (!shape.empty()) job.insert(job.find("ENDOFDATA"), "shape = " + shape + "\n");
  return job;
}

double timed_run(const std::string& folder, benchmark::State& state) {
  if (chdir(folder.c_str()) != 0) state.SkipWithError("no folder");
  unlink("OGIVE.OUT");
  reset_program_state();
  const auto start = FloorClock::now();
  if (run_ogive() != 0) state.SkipWithError("the run failed");
  const double seconds = seconds_since(start);
  if (chdir("..") != 0) state.SkipWithError("no way back");
  return seconds;
}

void BM_MillionPassShape(benchmark::State& state) {
  const int toolt = static_cast<int>(state.range(1));
  const std::string shape = kShapeLines[state.range(0)];
  ScratchDir dir;
  for (const char* folder : {"shape", "tangent"}) mkdir(folder, 0755);
  write_file("shape/OGIVE.DAT", million_pass_job(toolt, shape));
  write_file("tangent/OGIVE.DAT", million_pass_job(toolt, ""));
  OutputCapture quiet({STDOUT_FILENO});
  double shaped = 0, tangent = 0;
  for (auto _ : state) {
    const double seconds = timed_run("shape", state);
    state.SetIterationTime(seconds);
    shaped += seconds;
    tangent += timed_run("tangent", state);
  }
  const auto runs = static_cast<double>(state.iterations());
  if (runs > 0 && tangent > 0) {
    state.counters["tangent_ms"] = 1e3 * tangent / runs;
    state.counters["x_tangent"] = shaped / tangent;
  }
  state.SetLabel(shape + (toolt != 0 ? ", flat tool" : ", round-nosed tool"));
}
BENCHMARK(BM_MillionPassShape)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

}  // namespace
