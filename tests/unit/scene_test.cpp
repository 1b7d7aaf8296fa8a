// The ogive outline against the plain rule it shortens: one segment per
// axial step, each drawn as a line of its own above the axis and then below
// it, runs of level steps merged. The pictures must agree to the pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/records.h"
#include "machining/ogive_profile.h"
#include "platform/vga.h"
#include "tests/support/test_support.h"
#include "ui/screen_setup.h"
#include "view/draw_helpers.h"
#include "view/scene.h"
#include "view/view_setup.h"

namespace {

std::vector<uint8_t> screen() { return std::vector<uint8_t>(vga_pixels(), vga_pixels() + 640 * 480); }

bool same_bits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void model_outline() {
  const float dxd = job_params.dxd;
  float x = -dxd;
  float prev_x = 0;
  float prev_r = 0;
  float level_start = 0;
  const auto draw_mirrored = [](float x1, float r1, float x2, float r2) {
    draw_line(x1, r1, x2, r2, 15);
    draw_line(x1, -r1, x2, -r2, 15);
  };
  while (x >= view_frame.x_left) {
    const float r = ogive_radius(-x);
    if (!same_bits(r, prev_r)) {
      if (!same_bits(level_start, prev_x)) draw_mirrored(level_start, prev_r, prev_x, prev_r);
      draw_mirrored(prev_x, prev_r, x, r);
      level_start = x;
    }
    prev_x = x;
    prev_r = r;
    x = static_cast<float>(static_cast<long double>(x) - dxd);
  }
  if (!same_bits(level_start, prev_x)) draw_mirrored(level_start, prev_r, prev_x, prev_r);
}

struct Outline {
  const char* what;
  float ds, dxd, ogdiam, oglength;
};

TEST(OgiveOutline, MatchesTheSegmentsDrawnOneByOne) {
  ScratchDir dir;
  InstalledFakeHost fake;
  const Outline cases[] = {
      {"the example", 1.0f, 0.1f, 0.75f, 1.0f},
      {"many points a chunk", 1.0f, 1e-4f, 0.75f, 1.0f},
      {"stock thinner than the ogive: a step down at the base", 0.5f, 0.01f, 0.75f, 1.0f},
      {"caliber 0: the base radius from the tip on", 1.0f, 0.05f, 0.75f, 0.0f},
      {"negative length: only the stock", 1.0f, 0.01f, 0.75f, -1.0f},
      {"a step wider than the window: no outline", 1.0f, 100.0f, 0.75f, 1.0f},
      {"caliber a hair below 0.5", 1.0f, 0.001f, 0.75f, 0.374925286f},
      // About 512 steps of ogive, then the long step up to a thick stock:
      // the outline is drawn a chunk of points at a time, and one of these
      // puts the step across the end of a chunk.
      {"step up at the base, 510 steps", 4.0f, 0.001f, 0.75f, 0.5105f},
      {"step up at the base, 511 steps", 4.0f, 0.001f, 0.75f, 0.5115f},
      {"step up at the base, 512 steps", 4.0f, 0.001f, 0.75f, 0.5125f},
      {"step up at the base, 513 steps", 4.0f, 0.001f, 0.75f, 0.5135f},
      // Steps far finer than a pixel: hundreds of thousands of them fall
      // on pixels the steps before have drawn.
      {"fine steps", 1.0f, 1e-5f, 0.75f, 1.0f},
      {"fine steps, stock thinner than the ogive", 0.5f, 3e-6f, 0.75f, 1.0f},
      {"fine steps, stock and ogive alike", 0.75f, 1e-5f, 0.75f, 1.0f},
      {"fine steps, y downward", -1.0f, 1e-5f, 0.75f, 1.0f},
      {"fine steps, a slender ogive", 1.0f, 1e-5f, 0.2f, 3.0f},
      {"fine steps, caliber 0.5", 1.0f, 1e-5f, 0.75f, 0.375f},
      {"an ogive far wider than the stock: the outline leaves the screen", 0.001f, 1e-5f, 0.75f, 0.05f},
  };
  for (const Outline& c : cases) {
    set_job_params(c.ds, 1, 0.1f, c.dxd, c.ogdiam, c.oglength);
    setup_screen();
    gfx_clear_screen(0);
    draw_ogive_outline();
    const std::vector<uint8_t> drawn = screen();
    // The rule without any shortcut of the graphics library either.
    gfx_clear_screen(0);
    vga_use_shortcuts(false);
    model_outline();
    vga_use_shortcuts(true);
    EXPECT_TRUE(screen() == drawn) << c.what;
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), 15) == 0, c.dxd > 10) << c.what;
  }
}

}  // namespace
