// The drawing helpers of the toolkit, which the program itself never calls:
// each draws what the library call it wraps draws, in the colour given, and
// puts back the colours it found.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/records.h"
#include "platform/vga.h"
#include "tests/support/test_support.h"
#include "ui/screen_setup.h"
#include "view/draw_helpers.h"
#include "view/view_setup.h"

namespace {

constexpr short kColour = 13;
constexpr short kDrawingColourBefore = 9;
constexpr short kTextColourBefore = 4;

std::vector<uint8_t> screen() { return std::vector<uint8_t>(vga_pixels(), vga_pixels() + 640 * 480); }

// Window units of a pixel: the screen maps 120 pixels to a job unit here.
WindowPoint at(short x, short y) { return gfx_pixel_to_window(x, y); }

// A box in colour 15 on a cleared screen, the boundary of the fills.
void clear_with_box() {
  gfx_clear_screen(0);
  gfx_set_colour(15);
  gfx_rectangle(kFigureOutline, 100, 100, 200, 200);
  gfx_set_colour(kDrawingColourBefore);
  gfx_set_text_colour(kTextColourBefore);
}

struct ToolkitCase {
  const char* helper;
  void (*call)();    // the helper
  void (*direct)();  // the library's own calls, in kColour
};

const ToolkitCase kCases[] = {
    {"print_number", [] { print_number(1.25f, 3, 4, kColour); },
     [] {
       gfx_set_text_colour(kColour);
       gfx_set_text_pos(3, 4);
       gfx_out_text("1.25 ");
     }},
    {"draw_line_px", [] { draw_line_px(10, 20, 300, 250, kColour); },
     [] {
       gfx_set_colour(kColour);
       gfx_move_to(10, 20);
       gfx_line_to(300, 250);
     }},
    {"draw_rect_px", [] { draw_rect_px(300, 300, 400, 350, kColour, 0); },
     [] {
       gfx_set_colour(kColour);
       gfx_rectangle(kFigureOutline, 300, 300, 400, 350);
     }},
    {"draw_rect_px filled", [] { draw_rect_px(300, 300, 400, 350, kColour, 7); },
     [] {
       gfx_set_colour(kColour);
       gfx_rectangle(kFigureFill, 300, 300, 400, 350);
     }},
    {"draw_circle_px", [] { draw_circle_px(400, 240, 30, kColour, 0); },
     [] {
       gfx_set_colour(kColour);
       gfx_ellipse(kFigureOutline, 370, 210, 430, 270);
     }},
    {"draw_circle_px filled", [] { draw_circle_px(400, 240, 30, kColour, 1); },
     [] {
       gfx_set_colour(kColour);
       gfx_ellipse(kFigureFill, 370, 210, 430, 270);
     }},
    {"flood", [] { flood(at(150, 150).x, at(150, 150).y, kColour, 15); },
     [] {
       gfx_set_colour(kColour);
       gfx_flood_fill(150, 150, 15);
     }},
    {"flood_px", [] { flood_px(150, 150, kColour, 15); },
     [] {
       gfx_set_colour(kColour);
       gfx_flood_fill(150, 150, 15);
     }},
    {"plot", [] { plot(at(321, 123).x, at(321, 123).y, kColour); },
     [] {
       gfx_set_colour(kColour);
       gfx_set_pixel(321, 123);
     }},
    {"plot_px", [] { plot_px(321, 123, kColour); },
     [] {
       gfx_set_colour(kColour);
       gfx_set_pixel(321, 123);
     }},
    // About (-2, 0), radius 0.5, from (-1.5, 0) round to the ray towards
    // (-2, 0.5): the radius is worked out from the start point.
    {"draw_arc", [] { draw_arc(-2, 0, -1.5, 0, -2, 0.5, kColour); },
     [] {
       gfx_set_colour(kColour);
       gfx_arc_w(-2.5, 0.5, -1.5, -0.5, -1.5, 0, -2, 0.5);
     }},
};

class ToolkitHelpers : public ::testing::TestWithParam<ToolkitCase> {
 protected:
  ToolkitHelpers() {
    job_params.ds = 1;
    job_params.wt = 0.25f;
    job_params.oglength = 3;
    setup_screen();
  }
  ScratchDir dir;
  InstalledFakeHost fake;
};

TEST_P(ToolkitHelpers, DrawWhatTheLibraryDrawsAndPutTheColoursBack) {
  const ToolkitCase& c = GetParam();
  clear_with_box();
  c.direct();
  const std::vector<uint8_t> expected = screen();
  clear_with_box();
  c.call();
  EXPECT_EQ(gfx_set_colour(0), kDrawingColourBefore);
  EXPECT_EQ(gfx_set_text_colour(0), kTextColourBefore);
  const std::vector<uint8_t> drawn = screen();
  EXPECT_TRUE(drawn == expected);
  EXPECT_GT(std::count(drawn.begin(), drawn.end(), kColour), 0);
}

INSTANTIATE_TEST_SUITE_P(Each, ToolkitHelpers, ::testing::ValuesIn(kCases), [](const auto& param_info) {
  std::string name = param_info.param.helper;
  std::replace(name.begin(), name.end(), ' ', '_');
  return name;
});

// The background helper puts back the background, the text colour and the
// text position it found; the text shows on the background it was given.
TEST(ToolkitPrintTextBg, WritesOnItsBackgroundAndPutsEverythingBack) {
  ScratchDir dir;
  InstalledFakeHost fake;
  gfx_set_mode(kModeGraphics);
  gfx_set_background(0);
  gfx_set_text_colour(kTextColourBefore);
  gfx_set_text_pos(7, 9);
  print_text_bg("ab", 2, 3, kColour, 1);
  const TextPosition p = gfx_get_text_pos();
  EXPECT_EQ(p.row, 7);
  EXPECT_EQ(p.column, 9);
  EXPECT_EQ(gfx_set_text_colour(0), kTextColourBefore);
  EXPECT_EQ(gfx_set_background(0), 0);
  const std::vector<uint8_t> drawn = screen();
  gfx_clear_screen(0);
  gfx_set_background(1);
  gfx_set_text_colour(kColour);
  gfx_set_text_pos(2, 3);
  gfx_out_text("ab");
  EXPECT_TRUE(screen() == drawn);
  // The two cells, 16 by 16 pixels from (16, 16), hold the text and the background.
  EXPECT_EQ(drawn[16 * 640 + 16], 1);
  EXPECT_GT(std::count(drawn.begin(), drawn.end(), kColour), 0);
}

}  // namespace
