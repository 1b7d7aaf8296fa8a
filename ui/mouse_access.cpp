#include "ui/mouse_access.h"

#include "base/records.h"
#include "os/file_watch.h"
#include "platform/crt.h"
#include "platform/mouse.h"
#include "platform/vga.h"

namespace {

void read_pointer() { call_mouse_driver(kMouseReadPointer, 0, 0, 0); }

}  // namespace

void call_mouse_driver(uint16_t function, uint16_t bx, uint16_t cx, uint16_t dx) {
  mouse_regs = mouse_interrupt(MouseRegisters{function, bx, cx, dx});
}

void init_mouse() {
  const uint16_t width = static_cast<uint16_t>(view_frame.pixels_x);
  const uint16_t height = static_cast<uint16_t>(view_frame.pixels_y);
  call_mouse_driver(kMouseReset, 0, 0, 0);
  // The ranges end at the pixel counts, not the last pixels, so the pointer
  // can stand one pixel beyond the last column and row.
  call_mouse_driver(kMouseHorizontalRange, 0, 0, width);
  call_mouse_driver(kMouseVerticalRange, 0, 0, height);
  call_mouse_driver(kMouseMotionRatio, 0, 8, 16);
  call_mouse_driver(kMouseSetPosition, 0, static_cast<uint16_t>(width / 2), static_cast<uint16_t>(height / 2));
}

void wait_click() {
  call_mouse_driver(kMouseShowPointer, 0, 0, 0);
  for (;;) {
    read_pointer();
    // Other keys are read and dropped, one character code per poll.
    if (crt_kbhit() && crt_getch() == kEscKey) {
      click_event.code = kCodeBothButtons;
      return;
    }
    if (file_watch_take_save()) {
      click_event.code = kCodeJobSaved;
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
  click_event.pixel_x = x;
  click_event.pixel_y = y;
  const WindowPoint p = gfx_pixel_to_window(static_cast<short>(x), static_cast<short>(y));
  click_event.window_x = p.x;
  click_event.window_y = p.y;
}
