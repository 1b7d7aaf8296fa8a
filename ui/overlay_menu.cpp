#include "ui/overlay_menu.h"

#include <algorithm>

#include "base/colour_roles.h"
#include "base/records.h"
#include "platform/mouse.h"
#include "platform/vga.h"
#include "ui/mouse_access.h"
#include "view/draw_helpers.h"

// The pointer stays hidden while the picture is saved, drawn over and put
// back; each operation hides once and shows once, so the pointer's
// visibility ends where it began.
void show_menu() {
  const ViewFrame& v = view_frame;
  call_mouse_driver(kMouseHidePointer, 0, 0, 0);
  gfx_get_image_w(v.menu_left, v.menu_top, v.menu_right, v.menu_bottom, menu_save.data());
  draw_rect(v.menu_left, v.menu_top, v.menu_right, v.menu_bottom, kBackgroundColour, 1);
  print_text("Exit (RL or Esc)", 1, 1, kMenuTextColour);
  print_text("Toggle menu (R)", 2, 1, kMenuTextColour);
  print_text("Redraw", 3, 1, kMenuTextColour);
  call_mouse_driver(kMouseReadPointer, 0, 0, 0);
  menu_pointer_pos = MenuPointerPos{static_cast<int16_t>(mouse_regs.cx), static_cast<int16_t>(mouse_regs.dx)};
  call_mouse_driver(kMouseShowPointer, 0, 0, 0);
  menu_visible = 1;
}

void hide_menu() {
  const ViewFrame& v = view_frame;
  call_mouse_driver(kMouseHidePointer, 0, 0, 0);
  gfx_put_image_w(v.menu_left, v.menu_top, menu_save.data(), kImageOverwrite);
  call_mouse_driver(kMouseSetPosition, 0, static_cast<uint16_t>(menu_pointer_pos.x),
                    static_cast<uint16_t>(menu_pointer_pos.y));
  call_mouse_driver(kMouseShowPointer, 0, 0, 0);
  menu_visible = 0;
}

// The box is the rectangle of the menu's corners as the window forms draw
// it, so its last column and row count as on it whatever the rounding.
bool menu_box_holds(int x, int y) {
  const ViewFrame& v = view_frame;
  short x1, y1, x2, y2;
  if (!gfx_window_to_pixel(v.menu_left, v.menu_top, &x1, &y1) ||
      !gfx_window_to_pixel(v.menu_right, v.menu_bottom, &x2, &y2)) {
    return false;
  }
  return x >= std::min(x1, x2) && x <= std::max(x1, x2) && y >= std::min(y1, y2) && y <= std::max(y1, y2);
}
