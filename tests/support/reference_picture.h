// Pictures compared with the ones checked in under tests/reference/, which
// were looked at when they were made (tests/README.md). A picture that
// differs leaves the expected, the actual and a difference picture (red
// where they differ) side by side in build/tests/reference/, and the
// failure says how many pixels differ and where the first one is. With
// OGIVE_REFRESH_REFERENCE_PICTURES=1 the actual picture is written over the
// reference instead and the test reports itself skipped.
#pragma once

#include <functional>
#include <string>

// A pixel the comparison leaves out (what differs from machine to machine
// and is checked otherwise): true to leave (x, y) out.
using IgnoredPixel = std::function<bool(int x, int y)>;

// The PNG at actual_path against tests/reference/<name>.png.
void expect_reference_picture(const std::string& name, const std::string& actual_path,
                              const IgnoredPixel& ignored = nullptr);
