// Modes, colours, palette and clearing of the graphics library, seen through
// the framebuffer, the text memory and what the host is told.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/bios.h"
#include "platform/host/host.h"
#include "platform/vga.h"

namespace {

// Drives the mode, colour, palette and clear calls and checks their effect in the framebuffer, the
// palette, the text memory and the reports sent to a host object. `RecordingHost` logs mode
// changes and counts frame reports, and the `VgaState` fixture installs a new one for each test.
// Because the setters return the value they replace, the tests also use them to read the current
// state. Frame counts are compared with a snapshot taken just before the call, since earlier setup
// may have reported frames too.
class RecordingHost final : public QuietHost {
 public:
  std::vector<int> modes;
  int frames = 0;
  void set_mode(int mode) override { modes.push_back(mode); }
  void frame_changed(const uint8_t*, const uint32_t*) override { ++frames; }
};

class VgaState : public ::testing::Test {
 protected:
  void SetUp() override {
    vga_reset();
    // Installed after the reset, so nothing the reset might report can enter the log.
    host_install(&recorder);
  }
  // The recorder is a member of the fixture and dies with it, so the library must not keep
  // pointing at it.
  void TearDown() override { host_install(nullptr); }
  RecordingHost recorder;
};

// Compares the stored colour indices, one byte per pixel, not the palette colours they show as.
bool all_pixels_are(uint8_t index) {
  const uint8_t* p = vga_pixels();
  return std::all_of(p, p + 640 * 480, [index](uint8_t v) { return v == index; });
}

TEST_F(VgaState, GraphicsModeStartsBlankWithDefaultsAndTellsTheHost) {
  // Every setting is first moved off its default, so that the checks below can tell a real reset
  // from values that were never changed.
  gfx_set_colour(3);
  gfx_set_text_colour(4);
  gfx_set_line_style(0x00FF);
  gfx_set_text_pos(7, 9);
  gfx_rectangle(kFigureFill, 0, 0, 639, 479);
  uint32_t grey[16] = {};
  gfx_remap_palette(grey);

  EXPECT_NE(gfx_set_mode(kModeGraphics), 0);
  EXPECT_EQ(vga_mode(), kModeGraphics);
  EXPECT_TRUE(all_pixels_are(0));
  // The returned value is the one in force before the call: 15 shows that the mode change undid
  // the 3 set above. The call also leaves 15 as the colour of the line drawn at the end.
  EXPECT_EQ(gfx_set_colour(15), 15);
  EXPECT_EQ(gfx_set_text_colour(15), 15);
  TextPosition pos = gfx_get_text_pos();
  EXPECT_EQ(pos.row, 1);
  EXPECT_EQ(pos.column, 1);
  // The usual 16-colour levels, 0x00BBGGRR.
  const uint32_t* palette = vga_palette();
  EXPECT_EQ(palette[0], 0x000000u);
  EXPECT_EQ(palette[1], 0x2A0000u);
  // Blue 0, green 0x15, red 0x2A: entry 6 has half the green of its red, which makes it brown
  // rather than dark yellow.
  EXPECT_EQ(palette[6], 0x00152Au);
  EXPECT_EQ(palette[12], 0x15153Fu);
  EXPECT_EQ(palette[14], 0x153F3Fu);
  EXPECT_EQ(palette[15], 0x3F3F3Fu);
  ASSERT_EQ(recorder.modes.size(), 1u);
  EXPECT_EQ(recorder.modes[0], kModeGraphics);

  // The line style is solid again: a line has no gaps.
  gfx_move_to(0, 5);
  gfx_line_to(15, 5);
  // The style 0x00FF set earlier has 8 of its 16 bits clear, so if it had survived, these 16
  // pixels would show gaps.
  for (int x = 0; x <= 15; ++x) EXPECT_EQ(vga_pixels()[5 * 640 + x], 15) << x;
}

TEST_F(VgaState, TextModeAndUnknownModes) {
  gfx_set_mode(kModeGraphics);
  EXPECT_NE(gfx_set_mode(kModeText), 0);
  EXPECT_EQ(vga_mode(), kModeText);
  // An unknown mode returns 0, leaves the current mode alone and is not reported: the log below
  // holds just the two accepted modes.
  EXPECT_EQ(gfx_set_mode(12), 0);
  EXPECT_EQ(vga_mode(), kModeText);
  EXPECT_EQ(recorder.modes, (std::vector<int>{kModeGraphics, kModeText}));
}

TEST_F(VgaState, ConfigFollowsTheMode) {
  struct Case {
    short mode;
    VideoConfig want;
  };
  const Case cases[] = {
      {kModeGraphics, {640, 480, 80, 30, 16, kModeGraphics}},
      {kModeText, {0, 0, 80, 25, 16, kModeText}},
  };
  for (const Case& c : cases) {
    gfx_set_mode(c.mode);
    VideoConfig got{};
    gfx_get_config(&got);
    EXPECT_EQ(got.pixels_x, c.want.pixels_x) << c.mode;
    EXPECT_EQ(got.pixels_y, c.want.pixels_y) << c.mode;
    EXPECT_EQ(got.text_columns, c.want.text_columns) << c.mode;
    EXPECT_EQ(got.text_rows, c.want.text_rows) << c.mode;
    EXPECT_EQ(got.colours, c.want.colours) << c.mode;
    EXPECT_EQ(got.mode, c.want.mode) << c.mode;
  }
}

TEST_F(VgaState, SettersReturnThePreviousValue) {
  EXPECT_EQ(gfx_set_colour(4), 15);
  EXPECT_EQ(gfx_set_colour(9), 4);
  EXPECT_EQ(gfx_set_text_colour(2), 15);
  EXPECT_EQ(gfx_set_text_colour(6), 2);
  EXPECT_EQ(gfx_set_background(2), 0);
  // The background is kept whole, beyond the 0 to 15 that a pixel can hold; it is cut down when it
  // is used, not when it is set.
  EXPECT_EQ(gfx_set_background(0x12345), 2);
  EXPECT_EQ(gfx_set_background(0), 0x12345);
}

TEST_F(VgaState, GraphicsClearTakesTheBackgroundIndexAndKeepsThePalette) {
  gfx_set_mode(kModeGraphics);
  gfx_set_background(0x1A);  // only the index 0..15 reaches the pixels
  int frames = recorder.frames;
  gfx_clear_screen(0);
  // 0x1A & 0x0F = 0x0A.
  EXPECT_TRUE(all_pixels_are(0x0A));
  EXPECT_EQ(vga_palette()[0], 0u);
  EXPECT_EQ(recorder.frames, frames + 1);
}

TEST_F(VgaState, TextClearFillsThePageWithBackgroundAndTextColour) {
  gfx_set_mode(kModeText);
  gfx_set_background(2);
  gfx_set_text_colour(14);
  gfx_clear_screen(0);
  const uint8_t* cells = bios_text_memory();
  for (int i = 0; i < 80 * 25; ++i) {
    ASSERT_EQ(cells[2 * i], ' ') << i;
    // The attribute byte has the background in its high four bits and the text colour in the low
    // four: 2 * 16 + 14 = 0x2E.
    ASSERT_EQ(cells[2 * i + 1], 0x2E) << i;
  }
  EXPECT_TRUE(all_pixels_are(0));  // the framebuffer is not the text screen
}

TEST_F(VgaState, RemapLoadsAllSixteenEntriesAsSixBitLevels) {
  uint32_t table[16];
  // The largest level here is 15 * 3 = 45, below the six-bit limit of 63, so these entries must
  // come back unchanged.
  for (int i = 0; i < 16; ++i) table[i] = static_cast<uint32_t>(i * 0x010203);
  table[7] = 0xFFFFFFFF;
  int frames = recorder.frames;
  gfx_remap_palette(table);
  for (int i = 0; i < 16; ++i) {
    if (i == 7) continue;
    EXPECT_EQ(vga_palette()[i], table[i]) << i;
  }
  // Each 0xFF level comes down to 0x3F and the unused top byte is cleared.
  EXPECT_EQ(vga_palette()[7], 0x003F3F3Fu);
  // Loading sixteen entries counts as one change of the picture, not sixteen.
  EXPECT_EQ(recorder.frames, frames + 1);
}

TEST_F(VgaState, EachDrawingCallTellsTheHostOnce) {
  gfx_set_mode(kModeGraphics);
  gfx_set_window(0, 0, 0, 639, 479);  // window units the same as pixels
  const struct {
    const char* name;
    // A plain function pointer is enough because none of the lambdas captures anything.
    void (*draw)();
  } calls[] = {
      {"rectangle", [] { gfx_rectangle(kFigureFill, 10, 10, 20, 20); }},
      {"rectangle, outline", [] { gfx_rectangle(kFigureOutline, 30, 10, 40, 20); }},
      {"rectangle in window units", [] { gfx_rectangle_w(kFigureFill, 50, 10, 60, 20); }},
      {"rectangle outline in window units", [] { gfx_rectangle_w(kFigureOutline, 70, 10, 80, 20); }},
      {"ellipse", [] { gfx_ellipse(kFigureOutline, 10, 30, 50, 50); }},
      {"ellipse in window units", [] { gfx_ellipse_w(kFigureFill, 60, 30, 100, 50); }},
      {"line",
       [] {
         // Moving the pen draws nothing and must not report a frame; otherwise this entry would
         // count two.
         gfx_move_to(0, 0);
         gfx_line_to(100, 50);
       }},
      {"line in window units",
       [] {
         gfx_move_to_w(0, 100);
         gfx_line_to_w(100, 150);
       }},
      {"arc in window units", [] { gfx_arc_w(200, 200, 300, 300, 300, 250, 250, 200); }},
      {"pixel", [] { gfx_set_pixel(3, 3); }},
      {"pixel in window units", [] { gfx_set_pixel_w(5, 5); }},
      {"text",
       [] {
         gfx_set_text_pos(2, 2);
         // Five glyphs are drawn, yet the host is told once for the whole string.
         gfx_out_text("hello");
       }},
  };
  for (const auto& c : calls) {
    // Taken anew for each entry, so one wrong count does not make the later entries fail.
    const int frames = recorder.frames;
    c.draw();
    EXPECT_EQ(recorder.frames, frames + 1) << c.name;
  }
}

}  // namespace
