// The preview as it should look, pixel for pixel: the scripted program's
// snapshots against the pictures checked in under tests/reference/, which
// were looked at when they were made. A picture that differs leaves the
// expected, the actual and a difference picture side by side in the build
// folder (tests/README.md says how to refresh the pictures).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/host/shared/png_writer.h"
#include "tests/support/png_reader.h"
#include "tests/support/report_oracle.h"
#include "tests/support/run_program.h"
#include "tests/support/test_support.h"

namespace {

const char* const kReferenceDir = OGIVE_SOURCE_DIR "/tests/reference";
const char* const kFailureDir = OGIVE_BINARY_DIR "/tests/reference";
const char* const kRefreshVariable = "OGIVE_REFRESH_REFERENCE_PICTURES";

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

// Black where the pictures agree, red where they differ.
void write_difference(const std::string& path, const RgbImage& expected, const RgbImage& actual) {
  std::vector<uint8_t> differs(static_cast<size_t>(actual.width) * actual.height, 0);
  for (int y = 0; y < actual.height; y++) {
    for (int x = 0; x < actual.width; x++) {
      const bool outside = x >= expected.width || y >= expected.height;
      differs[static_cast<size_t>(y) * actual.width + x] = outside || expected.at(x, y) != actual.at(x, y);
    }
  }
  PngColour palette[kPngPaletteSize] = {};
  palette[1] = {255, 0, 0};
  write_png_palette16(path, actual.width, actual.height, differs.data(), palette);
}

class ReferencePicture : public ::testing::TestWithParam<Picture> {
 protected:
  ScratchDir dir;
};

TEST_P(ReferencePicture, MatchesTheSnapshotPixelForPixel) {
  const Picture& picture = GetParam();
  write_file("OGIVE.DAT", picture.job);
  const ProgramRun run = run_scripted(dir.path(), picture.steps + "snap actual.png\nkey 27\n");
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  const RgbImage actual = load_snapshot("actual.png");
  ASSERT_EQ(actual.width, 640);

  const std::string expected_path = std::string(kReferenceDir) + "/" + picture.name + ".png";
  const char* refresh = std::getenv(kRefreshVariable);
  if (refresh != nullptr && std::string(refresh) == "1") {
    std::filesystem::copy_file("actual.png", expected_path, std::filesystem::copy_options::overwrite_existing);
    GTEST_SKIP() << "refreshed " << expected_path << ": look at it before committing it";
  }

  RgbImage expected;
  const bool have_expected = read_png_rgb(expected_path, &expected);
  const std::string out = std::string(kFailureDir) + "/" + picture.name;
  if (have_expected && expected.width == actual.width && expected.height == actual.height &&
      expected.rgb == actual.rgb) {
    // What an earlier failure left is no longer true.
    for (const char* kind : {".expected.png", ".actual.png", ".difference.png"}) std::filesystem::remove(out + kind);
    return;
  }
  std::filesystem::create_directories(kFailureDir);
  std::filesystem::copy_file("actual.png", out + ".actual.png", std::filesystem::copy_options::overwrite_existing);
  if (!have_expected) {
    FAIL() << "no reference picture " << expected_path << "; the snapshot is " << out << ".actual.png (run with "
           << kRefreshVariable << "=1 to make one, then look at it)";
  }
  std::filesystem::copy_file(expected_path, out + ".expected.png", std::filesystem::copy_options::overwrite_existing);
  write_difference(out + ".difference.png", expected, actual);
  long differing = 0;
  int first_x = -1, first_y = -1;
  for (int y = 0; y < std::min(actual.height, expected.height); y++) {
    for (int x = 0; x < std::min(actual.width, expected.width); x++) {
      if (expected.at(x, y) == actual.at(x, y)) continue;
      if (differing++ == 0) first_x = x, first_y = y;
    }
  }
  FAIL() << picture.name << ": " << differing << " pixels differ, the first at " << first_x << "," << first_y
         << "; see " << out << ".expected.png, .actual.png and .difference.png";
}

INSTANTIATE_TEST_SUITE_P(Preview, ReferencePicture, ::testing::ValuesIn(kPictures),
                         [](const ::testing::TestParamInfo<Picture>& param) { return std::string(param.param.name); });

}  // namespace
