// window_layout: whole-number scaling and the pointer mapping.
#include "platform/host/desktop/window_layout.h"

#include <algorithm>

#include "platform/host/host.h"

// 600x400 gives min(0, 0), raised to 1 because the pointer mapping and the painter divide by the
// scale.
int largest_scale(int width, int height) { return std::max(1, std::min(width / kScreenWidth, height / kScreenHeight)); }

ScreenLayout fit_screen(int width, int height) {
  ScreenLayout layout;
  layout.scale = largest_scale(width, height);
  // 1500x1000 at scale 2 gives left 110; 600x400 at scale 1 gives left -20, cropping both sides
  // evenly.
  layout.left = (width - kScreenWidth * layout.scale) / 2;
  layout.top = (height - kScreenHeight * layout.scale) / 2;
  return layout;
}

ScreenPoint window_to_screen(const ScreenLayout& layout, int window_x, int window_y) {
  // Widened first so that the subtraction cannot overflow an int.
  int x = screen_floor_div(static_cast<long long>(window_x) - layout.left, layout.scale);
  int y = screen_floor_div(static_cast<long long>(window_y) - layout.top, layout.scale);
  return clamp_to_screen(x, y);
}

ScreenPoint screen_to_window(const ScreenLayout& layout, int x, int y) {
  // At scale 3, pixel 0 lands on left + 1, the middle of its three units.
  return {layout.left + x * layout.scale + layout.scale / 2, layout.top + y * layout.scale + layout.scale / 2};
}
