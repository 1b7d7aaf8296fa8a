// The graphics library's shortcuts against drawing without them: window
// coordinates answered from the pixel cells met before, and a rectangle or
// an ellipse skipped when it is drawn again over itself. Each run of
// drawing is made twice, with the shortcuts and without, and must leave
// the same pixels (and map every coordinate to the same pixel).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <vector>

#include "platform/vga.h"

namespace {

std::vector<uint8_t> screen() { return std::vector<uint8_t>(vga_pixels(), vga_pixels() + 640 * 480); }

// The pixels `draw` leaves on a fresh graphics screen, with or without the
// shortcuts.
std::vector<uint8_t> drawn(bool shortcuts, const std::function<void()>& draw) {
  vga_reset();
  vga_use_shortcuts(shortcuts);
  gfx_set_mode(kModeGraphics);
  draw();
  std::vector<uint8_t> pixels = screen();
  vga_use_shortcuts(true);
  return pixels;
}

struct Window {
  const char* what;
  short invert;
  double x1, y1, x2, y2;
};

const Window kWindows[] = {
    {"a job's window", 1, -5.058333333333334, -0.1, 0.275, 0.7},
    {"x running right to left", 1, 2.0, -1.0, -3.0, 2.5},
    {"y downward", 0, -1.0, -1.0, 1.0, 1.0},
    {"far from the origin, narrow", 1, 1e6, 1e6, 1e6 + 1e-6, 1e6 + 1e-6},
    {"pixels narrower than a double's step", 1, 1.0, 1.0, 1.0 + 1e-13, 1.0 + 1e-13},
    {"astronomically wide", 1, -1e300, -1e300, 1e300, 1e300},
    {"the pixel space", 0, 0, 0, 639, 479},
};

// Coordinates as a long job meets them: a walk in tiny steps across many
// pixel edges, the doubles on either side of each pixel's edge, two walks
// in turn (a tool's two edges), repeats, and random ones, far off, infinite
// and not a number among them.
std::vector<double> coordinates(double from, double to, uint64_t seed) {
  std::vector<double> v;
  const double span = to - from;
  for (int k = 0; k <= 20000; ++k) v.push_back(from + span * (-0.1 + 1.2 * k / 20000));
  for (int edge = -3; edge <= 643; ++edge) {
    double at = from + span * (edge + 0.5) / 639;
    for (int k = 0; k < 4; ++k) at = std::nextafter(at, -INFINITY);
    for (int k = 0; k < 8; ++k) {
      v.push_back(at);
      at = std::nextafter(at, INFINITY);
    }
  }
  for (int k = 0; k <= 5000; ++k) {
    v.push_back(from + span * k / 5000);
    v.push_back(to - span * k / 7000);
    v.push_back(to - span * k / 7000);
  }
  std::mt19937_64 random(seed);
  for (int k = 0; k < 5000; ++k) v.push_back(from + span * std::uniform_real_distribution<double>(-2, 3)(random));
  for (double odd : {1e308, -1e308, std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN(), 0.0, -0.0}) {
    v.push_back(odd);
    v.push_back(from);
  }
  return v;
}

TEST(VgaShortcuts, PixelCellsGiveTheMappingsOwnPixels) {
  for (const Window& w : kWindows) {
    const std::vector<double> xs = coordinates(w.x1, w.x2, 1);
    const std::vector<double> ys = coordinates(w.y1, w.y2, 2);
    const size_t n = std::min(xs.size(), ys.size());
    struct Mapped {
      bool ok;
      short x, y;
      bool operator==(const Mapped&) const = default;
    };
    std::vector<Mapped> expected, got;
    for (const bool shortcuts : {false, true}) {
      vga_reset();
      vga_use_shortcuts(shortcuts);
      gfx_set_window(w.invert, w.x1, w.y1, w.x2, w.y2);
      std::vector<Mapped>& out = shortcuts ? got : expected;
      for (size_t k = 0; k < n; ++k) {
        Mapped m{};
        m.ok = gfx_window_to_pixel(xs[k], ys[n - 1 - k], &m.x, &m.y);
        out.push_back(m);
      }
    }
    vga_use_shortcuts(true);
    ASSERT_EQ(got.size(), expected.size());
    int mismatches = 0;
    for (size_t k = 0; k < n; ++k) {
      if (!(got[k] == expected[k]) && ++mismatches <= 5) {
        ADD_FAILURE() << w.what << ": " << xs[k] << ", " << ys[n - 1 - k] << " maps to " << got[k].x << "," << got[k].y
                      << ", not " << expected[k].x << "," << expected[k].y;
      }
    }

    // Lines, rectangles, ellipses and points from the same coordinates.
    const auto draw = [&] {
      gfx_set_window(w.invert, w.x1, w.y1, w.x2, w.y2);
      gfx_move_to_w(xs[0], ys[0]);
      for (size_t k = 1; k < n; k += 7) {
        gfx_set_colour(static_cast<short>(k % 15 + 1));
        gfx_line_to_w(xs[k], ys[k]);
        if (k % 3 == 0) gfx_rectangle_w(kFigureOutline, xs[k], ys[k], xs[k - 1], ys[n - k]);
        if (k % 5 == 0) gfx_ellipse_w(kFigureFill, xs[k], ys[k], xs[k - 3], ys[k - 2]);
        if (k % 11 == 0) gfx_set_pixel_w(xs[n - k], ys[k]);
      }
    };
    EXPECT_TRUE(drawn(true, draw) == drawn(false, draw)) << w.what;
  }
}

// A window set anew forgets the cells of the old one.
TEST(VgaShortcuts, CellsDoNotOutliveTheirWindow) {
  const auto draw = [] {
    for (int k = 0; k < 3; ++k) {
      gfx_set_window(1, -5, -1, 1, 2);
      for (int i = 0; i < 50; ++i) gfx_set_pixel_w(-2 + 1e-6 * i, 0.5);
      gfx_set_window(1, -2.5, -1, 4, 2);
      for (int i = 0; i < 50; ++i) gfx_set_pixel_w(-2 + 1e-6 * i, 0.5);
    }
  };
  EXPECT_TRUE(drawn(true, draw) == drawn(false, draw));
}

// A figure may be skipped only when drawing it again would set no pixel:
// the same kind, mode, box, colour and line style, and not one pixel
// changed since it was drawn.
TEST(VgaShortcuts, AFigureIsSkippedOnlyOverItself) {
  const std::function<void()> box = [] { gfx_rectangle(kFigureOutline, 100, 100, 200, 150); };
  const std::function<void()> circle = [] { gfx_ellipse(kFigureOutline, 100, 100, 200, 150); };
  const std::vector<std::pair<const char*, std::function<void()>>> between = {
      {"nothing", [] {}},
      {"a line across it",
       [] {
         gfx_set_colour(4);
         gfx_move_to(90, 120);
         gfx_line_to(210, 120);
         gfx_set_colour(15);
       }},
      {"a point on its edge",
       [] {
         gfx_set_colour(2);
         gfx_set_pixel(100, 120);
         gfx_set_colour(15);
       }},
      {"another colour", [] { gfx_set_colour(9); }},
      {"another line style", [] { gfx_set_line_style(0xF0F0); }},
      {"text over it",
       [] {
         gfx_set_text_colour(3);
         gfx_set_text_pos(8, 13);
         gfx_out_text("xyzzy");
       }},
      {"a flood fill inside",
       [] {
         gfx_set_colour(6);
         gfx_flood_fill(150, 125, 15);
         gfx_set_colour(15);
       }},
      {"an image put over it",
       [] {
         static unsigned char image[4 + 30 * 30];
         gfx_get_image(0, 0, 29, 29, image);
         gfx_put_image(95, 95, image, kImageOverwrite);
       }},
      {"a cleared screen", [] { gfx_clear_screen(0); }},
      {"the graphics mode set again", [] { gfx_set_mode(kModeGraphics); }},
      {"a filled box of its own", [] { gfx_rectangle(kFigureFill, 100, 100, 200, 150); }},
      {"the other figure in its box", [] { gfx_ellipse(kFigureFill, 100, 100, 200, 150); }},
  };
  for (const auto& [what, change_between] : between) {
    // A copy for the lambda: clang 14 cannot capture a structured binding.
    const auto& change = change_between;
    for (const auto& figure : {box, circle}) {
      const auto draw = [&] {
        gfx_set_colour(5);
        gfx_rectangle(kFigureFill, 0, 0, 639, 479);
        gfx_set_colour(15);
        figure();
        change();
        figure();
        figure();
      };
      EXPECT_TRUE(drawn(true, draw) == drawn(false, draw)) << what;
    }
  }
}

}  // namespace
