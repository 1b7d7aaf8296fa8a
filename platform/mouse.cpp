// mouse: the interrupt-33h driver over the host's real pointer.
//
// The host knows where the real pointer is; the driver owns everything the
// program can set: the ranges the pointer may reach, the motion ratio and
// the visibility count. Readings are clamped into the ranges here, so a host
// may report any position it likes.
#include "platform/mouse.h"

#include <algorithm>

#include "platform/host/host.h"

namespace {

constexpr int kVisibleLevel = 0;
constexpr int kHiddenAtReset = -1;
// The count is a 16-bit word in the driver; lower than this it cannot go.
constexpr int kLowestCount = -32768;

struct Range {
  int min;
  int max;
};

constexpr Range kDefaultX{0, kScreenWidth - 1};
constexpr Range kDefaultY{0, kScreenHeight - 1};

struct MouseState {
  int x = kScreenWidth / 2;
  int y = kScreenHeight / 2;
  Range range_x = kDefaultX;
  Range range_y = kDefaultY;
  int ratio_x = 8;
  int ratio_y = 16;
  int count = kHiddenAtReset;
  unsigned buttons = 0;
};

MouseState mouse;

int as_signed(uint16_t word) { return static_cast<int16_t>(word); }

int clamp_into(int value, Range r) { return std::clamp(value, r.min, r.max); }

Range range_from(uint16_t cx, uint16_t dx) {
  int a = as_signed(cx);
  int b = as_signed(dx);
  return a <= b ? Range{a, b} : Range{b, a};
}

void clamp_position() {
  mouse.x = clamp_into(mouse.x, mouse.range_x);
  mouse.y = clamp_into(mouse.y, mouse.range_y);
}

void reset_driver(MouseRegisters& r) {
  if (mouse.count == kVisibleLevel) host().show_pointer(false);
  mouse.count = kHiddenAtReset;
  mouse.range_x = kDefaultX;
  mouse.range_y = kDefaultY;
  mouse.x = kScreenWidth / 2;
  mouse.y = kScreenHeight / 2;
  host().warp_pointer(mouse.x, mouse.y);
  r.ax = 0xFFFF;  // a driver is installed
  r.bx = 3;       // with three buttons
}

void show_pointer() {
  if (mouse.count >= kVisibleLevel) return;
  ++mouse.count;
  if (mouse.count == kVisibleLevel) host().show_pointer(true);
}

void hide_pointer() {
  if (mouse.count == kLowestCount) return;
  if (mouse.count == kVisibleLevel) host().show_pointer(false);
  --mouse.count;
}

void read_pointer(MouseRegisters& r) {
  // The program polls with the pointer shown exactly while it waits for a
  // click; that is when a host may sleep until something happens.
  PointerState p = host().poll_pointer(mouse.count == kVisibleLevel);
  mouse.x = clamp_into(p.x, mouse.range_x);
  mouse.y = clamp_into(p.y, mouse.range_y);
  mouse.buttons = p.buttons & 7u;
  r.bx = static_cast<uint16_t>(mouse.buttons);
  r.cx = static_cast<uint16_t>(mouse.x);
  r.dx = static_cast<uint16_t>(mouse.y);
}

void set_position(const MouseRegisters& r) {
  mouse.x = clamp_into(as_signed(r.cx), mouse.range_x);
  mouse.y = clamp_into(as_signed(r.dx), mouse.range_y);
  host().warp_pointer(mouse.x, mouse.y);
}

}  // namespace

MouseRegisters mouse_interrupt(MouseRegisters in) {
  MouseRegisters out = in;
  switch (in.ax) {
    case kMouseReset:
      reset_driver(out);
      break;
    case kMouseShowPointer:
      show_pointer();
      break;
    case kMouseHidePointer:
      hide_pointer();
      break;
    case kMouseReadPointer:
      read_pointer(out);
      break;
    case kMouseSetPosition:
      set_position(in);
      break;
    case kMouseHorizontalRange:
      mouse.range_x = range_from(in.cx, in.dx);
      clamp_position();
      break;
    case kMouseVerticalRange:
      mouse.range_y = range_from(in.cx, in.dx);
      clamp_position();
      break;
    case kMouseMotionRatio:
      mouse.ratio_x = as_signed(in.cx);
      mouse.ratio_y = as_signed(in.dx);
      break;
    default:
      break;
  }
  return out;
}

int mouse_visibility_count() { return mouse.count; }

void mouse_reset_device() { mouse = MouseState{}; }
