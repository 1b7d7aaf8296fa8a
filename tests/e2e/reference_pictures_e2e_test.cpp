// The preview as it should look, pixel for pixel: the scripted program's
// snapshots against the pictures checked in under tests/reference/, which
// were looked at when they were made. A picture that differs leaves the
// expected, the actual and a difference picture side by side in the build
// folder (tests/README.md says how to refresh the pictures).
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/support/png_reader.h"
#include "tests/support/reference_picture.h"
#include "tests/support/report_oracle.h"
#include "tests/support/run_program.h"
#include "tests/support/test_support.h"

namespace {

struct Picture {
  const char* name;  // tests/reference/<name>.png
  std::string job;
  std::string steps;  // the script before the snapshot
};

void PrintTo(const Picture& picture, std::ostream* out) { *out << picture.name; }

const Picture kPictures[] = {
    {"example_first", kExampleJob, ""},
    {"example_menu_hidden", kExampleJob, script_click(400, 300, 2)},
    {"example_readout", kExampleJob, script_click(400, 200, 1)},
    {"round_nose", job_file("1.0", "0", "0.2", "0.1", "0.75", "1.0"), ""},
    // No tool width: the end face stands at the right edge, and the "x=0"
    // label above it runs off the screen.
    {"labels_off_screen", job_file("1.0", "1", "0", "0.1", "0.75", "1.0"), ""},
    // A negative stock diameter turns the window's y downward; the menu
    // still covers the top left corner, and hiding it gives back the frame.
    {"y_down_menu_shown", job_file("-1.0", "1", "0.1", "0.1", "0.75", "1.0"), ""},
    {"y_down_menu_hidden", job_file("-1.0", "1", "0.1", "0.1", "0.75", "1.0"), script_click(400, 300, 2)},
};

class ReferencePicture : public ::testing::TestWithParam<Picture> {
 protected:
  ScratchDir dir;
};

TEST_P(ReferencePicture, MatchesTheSnapshotPixelForPixel) {
  const Picture& picture = GetParam();
  write_file("OGIVE.DAT", picture.job);
  const ProgramRun run = run_scripted(dir.path(), picture.steps + "snap actual.png\nkey 27\n");
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  ASSERT_EQ(load_snapshot("actual.png").width, 640);
  expect_reference_picture(picture.name, "actual.png");
}

INSTANTIATE_TEST_SUITE_P(Preview, ReferencePicture, ::testing::ValuesIn(kPictures),
                         [](const ::testing::TestParamInfo<Picture>& param) { return std::string(param.param.name); });

}  // namespace
