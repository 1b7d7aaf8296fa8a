#include "ui/mouse_access.h"

#include "platform/crt.h"
#include "platform/mouse.h"
#include "platform/vga.h"
#include "view/view_frame.h"

MouseRegs mouse_regs;
ClickEvent click_event;

namespace {

enum MouseFunction : uint16_t {
  kReset = 0,
  kShowPointer = 1,
  kReadPointer = 3,
  kSetPosition = 4,
  kHorizontalRange = 7,
  kVerticalRange = 8,
  kMotionRatio = 15,
};

void read_pointer() { call_mouse_driver(kReadPointer, 0, 0, 0); }

}  // namespace

void call_mouse_driver(uint16_t function, uint16_t bx, uint16_t cx, uint16_t dx) {
  const MouseRegisters out = mouse_interrupt(MouseRegisters{function, bx, cx, dx});
  mouse_regs = MouseRegs{out.ax, out.bx, out.cx, out.dx};
}

void init_mouse() {
  const uint16_t width = static_cast<uint16_t>(view_frame.pixels_x);
  const uint16_t height = static_cast<uint16_t>(view_frame.pixels_y);
  call_mouse_driver(kReset, 0, 0, 0);
  // The ranges end at the pixel counts, not the last pixels, so the pointer
  // can stand one pixel beyond the last column and row.
  call_mouse_driver(kHorizontalRange, 0, 0, width);
  call_mouse_driver(kVerticalRange, 0, 0, height);
  call_mouse_driver(kMotionRatio, 0, 8, 16);
  call_mouse_driver(kSetPosition, 0, static_cast<uint16_t>(width / 2), static_cast<uint16_t>(height / 2));
}

void wait_click() {
  call_mouse_driver(kShowPointer, 0, 0, 0);
  for (;;) {
    read_pointer();
    // Other keys are read and dropped, one character code per poll.
    if (crt_kbhit() && crt_getch() == kEscKey) {
      click_event.code = kCodeBothButtons;
      return;
    }
    if (mouse_regs.bx != 0) break;
  }
  // The code is the largest mask seen, not the union of the masks: left then
  // right with no poll seeing both gives 2. Keys are not read meanwhile.
  uint16_t largest = mouse_regs.bx;
  do {
    read_pointer();
    if (mouse_regs.bx > largest) largest = mouse_regs.bx;
  } while (mouse_regs.bx != 0);
  click_event.code = largest;
  const uint16_t x = mouse_regs.cx;
  const uint16_t y = mouse_regs.dx;
  click_event.text_row = static_cast<uint16_t>(y / 16 + 1);
  const WindowPoint p = gfx_pixel_to_window(static_cast<short>(x), static_cast<short>(y));
  click_event.window_x = p.x;
  click_event.window_y = p.y;
}
