// The whole program on large jobs, in this process: headless from start to
// exit (report file and drawing included), and one redraw on its own.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <string>

#include "app/program.h"
#include "app/program_reset.h"
#include "base/job_derived.h"
#include "base/records.h"
#include "job/job_reader.h"
#include "platform/crt.h"
#include "platform/mouse.h"
#include "tests/support/output_capture.h"
#include "tests/support/test_support.h"
#include "ui/mouse_access.h"
#include "ui/overlay_menu.h"
#include "view/scene.h"
#include "view/view_setup.h"

namespace {

// dxd 1e-6 over oglength 1: 990523 passes, a 30 MB report, and an outline of
// about five million steps across the window.
void BM_MillionPassJob(benchmark::State& state) {
  const int toolt = static_cast<int>(state.range(0));
  ScratchDir dir;
  write_file("OGIVE.DAT", job_file("1", std::to_string(toolt), "0.1", "1e-6", "0.75", "1"));
  // The closing line would otherwise land among the figures.
  OutputCapture quiet({STDOUT_FILENO});
  for (auto _ : state) {
    // Each run starts as the first one does, with no report to empty.
    state.PauseTiming();
    unlink("OGIVE.OUT");
    reset_program_state();
    state.ResumeTiming();
    if (run_ogive() != 0) state.SkipWithError("the run failed");
  }
  state.SetLabel(toolt != 0 ? "flat tool" : "round-nosed tool");
}
BENCHMARK(BM_MillionPassJob)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The start of a run as the driver makes it, for the parts timed alone: the
// job read from OGIVE.DAT, its caliber stored, the view set up.
void start_job(const std::string& job) {
  write_file("OGIVE.DAT", job);
  reset_program_state();
  read_job_file();
  job_params.ogive_caliber = ogive_caliber(job_params.oglength, job_params.ogdiam);
  setup_view();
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

// What the menu's "Redraw" costs on a 10000-pass job: the scene, the report
// copy (to /dev/null, so that the disk does not count) and the menu.
void BM_Redraw10000Passes(benchmark::State& state) {
  const int toolt = static_cast<int>(state.range(0));
  ScratchDir dir;
  start_job(job_file("1", std::to_string(toolt), "0.1", "1e-4", "0.75", "1"));
  io_stream = crt_fopen("/dev/null", "wt");
  for (auto _ : state) {
    // As a click on "Redraw" does: the menu and the pointer go, then the
    // driver's redraw.
    if (menu_visible != 0) hide_menu();
    call_mouse_driver(kMouseHidePointer, 0, 0, 0);
    redraw();
  }
  crt_fcloseall();
  reset_program_state();
  state.SetLabel(toolt != 0 ? "flat tool" : "round-nosed tool");
}
BENCHMARK(BM_Redraw10000Passes)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
