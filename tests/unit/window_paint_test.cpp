// The screen painted into a window's pixels: every screen pixel a square of
// the scale at the layout's place, clipped to the window, bars black.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/host/desktop/window_paint.h"
#include "platform/host/host.h"

namespace {

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kUntouched = 0x12345678u;

// A screen where every pixel's index depends on its place, high bits and all.
std::vector<uint8_t> patterned_screen() {
  std::vector<uint8_t> screen(kScreenWidth * kScreenHeight);
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) screen[y * kScreenWidth + x] = static_cast<uint8_t>(x * 7 + y * 3);
  }
  return screen;
}

const uint32_t* test_colours() {
  static uint32_t colours[16];
  for (int i = 0; i < 16; ++i) colours[i] = 0xFF000000u | static_cast<uint32_t>(i * 0x111111 + 1);
  return colours;
}

struct Window {
  int width, height;
  int pitch_pixels;  // wider than the window: padding at the end of each row
  std::vector<uint32_t> pixels;
  Window(int w, int h)
      : width(w), height(h), pitch_pixels(w + 3), pixels(static_cast<size_t>(h) * (w + 3), kUntouched) {}
  PixelTarget target() { return {reinterpret_cast<uint8_t*>(pixels.data()), pitch_pixels * 4, width, height}; }
  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * pitch_pixels + x]; }
};

// What the window must show at (x, y) for this layout.
uint32_t expected(const std::vector<uint8_t>& screen, const ScreenLayout& layout, int x, int y) {
  const int sx = x - layout.left, sy = y - layout.top;
  if (sx < 0 || sy < 0 || sx >= kScreenWidth * layout.scale || sy >= kScreenHeight * layout.scale) return kBlack;
  return test_colours()[screen[(sy / layout.scale) * kScreenWidth + sx / layout.scale] % 16];
}

void expect_window(const Window& window, const std::vector<uint8_t>& screen, const ScreenLayout& layout) {
  int wrong = 0;
  for (int y = 0; y < window.height; ++y) {
    for (int x = 0; x < window.width; ++x) {
      if (window.at(x, y) != expected(screen, layout, x, y) && ++wrong <= 5) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") of " << window.width << "x" << window.height;
      }
    }
    // The row's padding is not the window's.
    for (int x = window.width; x < window.pitch_pixels; ++x) {
      if (window.pixels[static_cast<size_t>(y) * window.pitch_pixels + x] != kUntouched && ++wrong <= 5) {
        ADD_FAILURE() << "padding written in row " << y;
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST(DesktopPaint, ScaledCentredAndClipped) {
  const std::vector<uint8_t> screen = patterned_screen();
  struct Case {
    int width, height;
    bool fitted;          // the layout the window gets, or this one:
    ScreenLayout layout;  // a picture standing off the window's top left
  };
  const Case cases[] = {
      {640, 480, true, {}},              // exactly the screen
      {1024, 768, true, {}},             // scale 1, bars on every side
      {1400, 1000, true, {}},            // scale 2, bars left and right wider than above and below
      {1923, 1441, true, {}},            // scale 3, odd bars
      {600, 470, true, {}},              // smaller than the screen: the picture's middle, clipped
      {1900, 1430, false, {3, -7, -5}},  // cut in the middle of a pixel's square
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    Window window(c.width, c.height);
    const ScreenLayout layout = c.fitted ? fit_screen(c.width, c.height) : c.layout;
    const PaintedArea area = paint_screen(screen.data(), test_colours(), layout, true, kBlack, window.target());
    expect_window(window, screen, layout);
    EXPECT_EQ(area.left, std::max(0, layout.left));
    EXPECT_EQ(area.top, std::max(0, layout.top));
    EXPECT_EQ(area.width, std::min(c.width, layout.left + kScreenWidth * layout.scale) - area.left);
    EXPECT_EQ(area.height, std::min(c.height, layout.top + kScreenHeight * layout.scale) - area.top);
  }
}

TEST(DesktopPaint, WithoutBarsOnlyThePictureIsPainted) {
  const std::vector<uint8_t> screen = patterned_screen();
  Window window(1400, 1000);
  const ScreenLayout layout = fit_screen(1400, 1000);
  paint_screen(screen.data(), test_colours(), layout, false, kBlack, window.target());
  const int right = layout.left + kScreenWidth * 2, bottom = layout.top + kScreenHeight * 2;
  for (int y = 0; y < window.height; ++y) {
    for (int x = 0; x < window.width; ++x) {
      const bool inside = x >= layout.left && x < right && y >= layout.top && y < bottom;
      const uint32_t want = inside ? expected(screen, layout, x, y) : kUntouched;
      ASSERT_EQ(window.at(x, y), want) << "pixel (" << x << ", " << y << ")";
    }
  }
}

}  // namespace
