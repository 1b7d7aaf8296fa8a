// screen_point: floor division and the clamp to the screen.
#include "platform/host/shared/screen_point.h"

#include <algorithm>

#include "platform/host/host.h"

int screen_floor_div(long long value, long long divisor) {
  long long q = value / divisor;
  if (value % divisor != 0 && value < 0) --q;
  return static_cast<int>(std::clamp<long long>(q, -1, 1LL << 30));
}

ScreenPoint clamp_to_screen(int x, int y) { return {std::clamp(x, 0, kScreenWidth), std::clamp(y, 0, kScreenHeight)}; }
