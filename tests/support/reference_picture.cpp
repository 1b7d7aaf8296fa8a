/*
 * Compares a picture with its stored reference pixel by pixel, or replaces the reference when the
 * refresh variable is set to 1. A match removes the pictures that an earlier failure left; a
 * mismatch writes new ones first and then fails with a message for its case: no readable
 * reference, another size, or differing pixels. The same pixel test serves the count and the
 * difference picture, so the two agree.
 */
#include "tests/support/reference_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/host/shared/png_writer.h"
#include "tests/support/png_reader.h"

namespace {

const char* const kReferenceDir = OGIVE_SOURCE_DIR "/tests/reference";
const char* const kFailureDir = OGIVE_BINARY_DIR "/tests/reference";
const char* const kRefreshVariable = "OGIVE_REFRESH_REFERENCE_PICTURES";

// The ignored test comes first, so it also excuses pixels outside the reference. The bounds are
// checked before expected.at(), as the reference may be the smaller picture; x and y must lie
// within actual.
bool differs_at(const RgbImage& expected, const RgbImage& actual, const IgnoredPixel& ignored, int x, int y) {
  if (ignored && ignored(x, y)) return false;
  return x >= expected.width || y >= expected.height || expected.at(x, y) != actual.at(x, y);
}

// Black where the pictures agree, red where they differ.
void write_difference(const std::string& path, const RgbImage& expected, const RgbImage& actual,
                      const IgnoredPixel& ignored) {
  // One byte for each pixel, 0 or 1, which is also its index in the palette below.
  std::vector<uint8_t> differs(static_cast<size_t>(actual.width) * actual.height, 0);
  for (int y = 0; y < actual.height; y++) {
    for (int x = 0; x < actual.width; x++) {
      differs[static_cast<size_t>(y) * actual.width + x] = differs_at(expected, actual, ignored, x, y);
    }
  }
  PngColour palette[kPngPaletteSize] = {};
  palette[1] = {255, 0, 0};
  write_png_palette16(path, actual.width, actual.height, differs.data(), palette);
}

}  // namespace

void expect_reference_picture(const std::string& name, const std::string& actual_path, const IgnoredPixel& ignored) {
  const RgbImage actual = load_snapshot(actual_path);
  // Stops here when the picture cannot be read, before a refresh could copy it over a good
  // reference.
  ASSERT_GT(actual.width, 0) << actual_path;
  const std::string expected_path = std::string(kReferenceDir) + "/" + name + ".png";
  const char* refresh = std::getenv(kRefreshVariable);
  if (refresh != nullptr && std::string(refresh) == "1") {
    std::filesystem::copy_file(actual_path, expected_path, std::filesystem::copy_options::overwrite_existing);
    GTEST_SKIP() << "refreshed " << expected_path << ": look at it before committing it";
  }

  RgbImage expected;
  const bool have_expected = read_png_rgb(expected_path, &expected);
  const std::string out = std::string(kFailureDir) + "/" + name;
  // These keep their starting values when the sizes differ; the size message below is then used
  // instead.
  long differing = 0;
  int first_x = -1, first_y = -1;
  if (have_expected && expected.width == actual.width && expected.height == actual.height) {
    for (int y = 0; y < actual.height; y++) {
      for (int x = 0; x < actual.width; x++) {
        if (!differs_at(expected, actual, ignored, x, y)) continue;
        // The scan goes row by row, so this is the leftmost differing pixel of the topmost row
        // that has one.
        if (differing++ == 0) first_x = x, first_y = y;
      }
    }
    if (differing == 0) {
      // What an earlier failure left is no longer true.
      for (const char* kind : {".expected.png", ".actual.png", ".difference.png"}) std::filesystem::remove(out + kind);
      return;
    }
  }
  std::filesystem::create_directories(kFailureDir);
  // Copied before the check for a reference, so that a new test without one still leaves its
  // picture to look at.
  std::filesystem::copy_file(actual_path, out + ".actual.png", std::filesystem::copy_options::overwrite_existing);
  if (!have_expected) {
    FAIL() << "no reference picture " << expected_path << "; the picture is " << out << ".actual.png (run with "
           << kRefreshVariable << "=1 to make one, then look at it)";
  }
  std::filesystem::copy_file(expected_path, out + ".expected.png", std::filesystem::copy_options::overwrite_existing);
  // The difference picture has the actual picture's size: if that is 10 rows taller than the
  // reference, those 10 rows are red except where ignored.
  write_difference(out + ".difference.png", expected, actual, ignored);
  if (expected.width != actual.width || expected.height != actual.height) {
    FAIL() << name << ": the picture is " << actual.width << "x" << actual.height << ", the reference "
           << expected.width << "x" << expected.height << "; see " << out << ".expected.png and .actual.png";
  }
  FAIL() << name << ": " << differing << " pixels differ, the first at " << first_x << "," << first_y << "; see " << out
         << ".expected.png, .actual.png and .difference.png";
}
