// The whole program with the drawing's shortcuts and without them: the
// outline from the steps where a pixel changes, the window mapping from its
// pixel cells, figures drawn again over themselves skipped. Both tools,
// steps from far finer than a pixel to wider than the window, and every
// copy of the picture (the first and two made by "Redraw") must come out
// pixel for pixel the same, with the same report, output and events.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "platform/vga.h"
#include "tests/support/output_capture.h"
#include "tests/support/run_program.h"
#include "tests/support/test_support.h"
#include "view/scene.h"

namespace {

struct Job {
  const char* what;
  std::string text;
  bool negative_roots = false;  // square roots of negative numbers reported on standard error
};

const Job kJobs[] = {
    {"the example, flat tool", job_file("1.0", "1", "0.1", "0.1", "0.75", "1.0")},
    {"the example, round nose", job_file("1.0", "0", "0.2", "0.1", "0.75", "1.0")},
    {"fine steps, flat tool", job_file("1.0", "1", "0.1", "1e-5", "0.75", "1.0")},
    {"fine steps, round nose", job_file("1.0", "0", "0.1", "1e-5", "0.75", "1.0")},
    {"fine steps, stock thinner than the ogive", job_file("0.5", "1", "0.1", "1e-5", "0.75", "1.0")},
    {"fine steps, y downward", job_file("-1.0", "0", "0.1", "1e-5", "0.75", "1.0")},
    {"fine steps, a tool wider than the ogive is long", job_file("1.0", "0", "1.7", "1e-5", "0.75", "1.0")},
    {"roots of negative numbers", job_file("1.0", "1", "0.1", "1e-4", "0.75", "0.374925286"), true},
    {"two passes", job_file("1.0", "1", "0.1", "0.7", "0.75", "1.0")},
    {"a step wider than the window", job_file("1.0", "0", "0.1", "50", "0.75", "1.0")},
    {"no tool width", job_file("1.0", "1", "0", "1e-4", "0.75", "1.0")},
};

struct Copies {
  InProcessRun run;
  std::string errors;                 // standard error: the reports of negative roots
  std::vector<std::string> pictures;  // the snapshots, as PNG files
};

// The job run with the shortcuts on or off: the first picture, "Redraw"
// from the menu twice, a picture after each.
Copies run_job(const std::string& job, bool shortcuts) {
  write_file("OGIVE.DAT", job);
  vga_use_shortcuts(shortcuts);
  use_outline_shortcut(shortcuts);
  Copies copies;
  copies.errors = capture_output({STDERR_FILENO}, [&copies] {
    copies.run = run_in_process("snap first.png\n" + script_click(10, 40, 1) + "snap second.png\n" +
                                script_click(10, 40, 1) + "snap third.png\nkey 27\n");
  });
  vga_use_shortcuts(true);
  use_outline_shortcut(true);
  for (const char* name : {"first.png", "second.png", "third.png"}) copies.pictures.push_back(read_file(name));
  return copies;
}

TEST(DrawingShortcuts, EveryCopyOfThePictureIsThePlainDrawingsOwn) {
  ScratchDir dir;
  for (const Job& job : kJobs) {
    SCOPED_TRACE(job.what);
    const Copies plain = run_job(job.text, false);
    const Copies quick = run_job(job.text, true);
    EXPECT_EQ(quick.run.status, plain.run.status);
    EXPECT_EQ(quick.run.out, plain.run.out);
    EXPECT_EQ(quick.run.log, plain.run.log);
    EXPECT_EQ(quick.errors, plain.errors);
    EXPECT_EQ(plain.errors.find("sqrt: DOMAIN error") != std::string::npos, job.negative_roots);
    EXPECT_TRUE(quick.run.report == plain.run.report) << "the reports differ";
    ASSERT_EQ(quick.pictures.size(), 3u);
    for (size_t k = 0; k < 3; ++k) {
      EXPECT_FALSE(plain.pictures[k].empty()) << "picture " << k;
      EXPECT_TRUE(quick.pictures[k] == plain.pictures[k]) << "picture " << k << " differs";
    }
    EXPECT_TRUE(quick.run.pixels == plain.run.pixels) << "the last framebuffers differ";
  }
}

}  // namespace
