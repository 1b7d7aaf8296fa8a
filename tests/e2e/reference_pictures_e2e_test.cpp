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

// The example job with a shape line.
std::string shaped(const std::string& toolt, const std::string& shape) {
  std::string job = job_file("1.0", toolt, "0.1", "0.1", "0.75", "1.0");
  return job.insert(job.find("ENDOFDATA"), "shape = " + shape + "\n");
}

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
    // One picture per nose shape: the outline, and the tools over it.
    {"shape_secant_bulging", shaped("1", "secant 1.0"), ""},
    {"shape_secant_at_an_angle", shaped("0", "secant 2.0"), ""},
    {"shape_conical", shaped("1", "conical"), ""},
    {"shape_elliptical", shaped("0", "elliptical"), ""},
    {"shape_parabolic", shaped("1", "parabolic 0.5"), ""},
    {"shape_power", shaped("0", "power 0.5"), ""},
    {"shape_haack", shaped("1", "haack 0.5"), ""},
    {"shape_vonkarman", shaped("0", "vonkarman"), ""},
    {"shape_lvhaack", shaped("1", "lvhaack"), ""},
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
