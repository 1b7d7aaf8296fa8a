// The whole program on large jobs, in this process: headless from start to
// exit (report file and drawing included), and one redraw on its own, each
// against its floor (floors.h).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "app/program.h"
#include "app/program_reset.h"
#include "base/job_derived.h"
#include "base/records.h"
#include "bench/floors.h"
#include "job/job_reader.h"
#include "platform/crt.h"
#include "platform/mouse.h"
#include "tests/support/output_capture.h"
#include "tests/support/report_oracle.h"
#include "tests/support/test_support.h"
#include "ui/mouse_access.h"
#include "ui/overlay_menu.h"
#include "ui/screen_setup.h"
#include "view/scene.h"
#include "view/view_setup.h"

namespace {

// A figure and its floor, taken in turns in the same run: their ratio
// holds while the machine's speed drifts. The benchmark's time is the
// program's; the counters give the floor and the ratio of the totals.
struct FigureAndFloor {
  double figure_seconds = 0;
  double floor_seconds = 0;

  void report(benchmark::State& state) const {
    const auto runs = static_cast<double>(state.iterations());
    if (runs == 0 || floor_seconds <= 0) return;
    state.counters["floor_ms"] = 1e3 * floor_seconds / runs;
    state.counters["x_floor"] = figure_seconds / floor_seconds;
  }
};

// dxd 1e-6 over oglength 1: 990523 passes, a 30 MB report, and an outline of
// about five million steps across the window. The floor: the schedule's
// arithmetic, and the report's bytes written in 512-byte blocks to a fresh
// file beside it.
void BM_MillionPassJob(benchmark::State& state) {
  const int toolt = static_cast<int>(state.range(0));
  ScratchDir dir;
  write_file("OGIVE.DAT", job_file("1", std::to_string(toolt), "0.1", "1e-6", "0.75", "1"));
  // The closing line would otherwise land among the figures.
  OutputCapture quiet({STDOUT_FILENO});
  reset_program_state();
  if (run_ogive() != 0) state.SkipWithError("the run failed");
  const std::string report = read_file("OGIVE.OUT");
  FigureAndFloor figures;
  for (auto _ : state) {
    // Each run starts as the first one does, with no report to empty.
    unlink("OGIVE.OUT");
    reset_program_state();
    const auto start = FloorClock::now();
    if (run_ogive() != 0) state.SkipWithError("the run failed");
    const double seconds = seconds_since(start);
    state.SetIterationTime(seconds);
    figures.figure_seconds += seconds;
    // The run leaves its job in job_params for the floor.
    const auto floor_start = FloorClock::now();
    benchmark::DoNotOptimize(schedule_arithmetic());
    if (!write_report_in_blocks("FLOOR.OUT", report)) state.SkipWithError("the floor's writes failed");
    figures.floor_seconds += seconds_since(floor_start);
  }
  figures.report(state);
  state.SetLabel(toolt != 0 ? "flat tool" : "round-nosed tool");
}
BENCHMARK(BM_MillionPassJob)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseManualTime();

// The start of a run as the driver makes it, for the parts timed alone: the
// job read from OGIVE.DAT, its caliber stored, the view set up.
void start_job(const std::string& job) {
  write_file("OGIVE.DAT", job);
  reset_program_state();
  read_job_file();
  job_params.ogive_caliber = ogive_caliber(job_params.oglength, job_params.ogdiam);
  setup_screen();
}

// The fixed scene alone for the million-pass job: the frame, the labels and
// an ogive outline of about five million steps.
void BM_SceneOfMillionPassJob(benchmark::State& state) {
  ScratchDir dir;
  start_job(job_file("1", "1", "0.1", "1e-6", "0.75", "1"));
  for (auto _ : state) draw_scene();
  reset_program_state();
}
BENCHMARK(BM_SceneOfMillionPassJob)->Unit(benchmark::kMillisecond);

// As a click on "Redraw" does: the menu and the pointer go, then the
// driver's redraw.
void click_redraw() {
  if (menu_visible != 0) hide_menu();
  call_mouse_driver(kMouseHidePointer, 0, 0, 0);
  redraw();
}

// What the menu's "Redraw" costs on a 10000-pass job: the scene, the report
// copy (to /dev/null, so that the disk does not count) and the menu. The
// floor: the schedule's arithmetic, and the copy's bytes written to
// /dev/null in 512-byte blocks.
void BM_Redraw10000Passes(benchmark::State& state) {
  const int toolt = static_cast<int>(state.range(0));
  ScratchDir dir;
  start_job(job_file("1", std::to_string(toolt), "0.1", "1e-4", "0.75", "1"));
  io_stream = crt_fopen("copy.txt", "wt");
  click_redraw();
  crt_fclose(io_stream);
  const std::string copy = read_file("copy.txt");
  io_stream = crt_fopen("/dev/null", "wt");
  const int null_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
  FigureAndFloor figures;
  for (auto _ : state) {
    const auto start = FloorClock::now();
    click_redraw();
    const double seconds = seconds_since(start);
    state.SetIterationTime(seconds);
    figures.figure_seconds += seconds;
    const auto floor_start = FloorClock::now();
    benchmark::DoNotOptimize(schedule_arithmetic());
    if (!write_in_blocks(null_fd, copy)) state.SkipWithError("the floor's writes failed");
    figures.floor_seconds += seconds_since(floor_start);
  }
  close(null_fd);
  crt_fcloseall();
  reset_program_state();
  figures.report(state);
  state.SetLabel(toolt != 0 ? "flat tool" : "round-nosed tool");
}
BENCHMARK(BM_Redraw10000Passes)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseManualTime();

// The example job as a whole process against its floor program is
// BM_StartUpAgainstFloor (start_up_bench.cpp).

}  // namespace
