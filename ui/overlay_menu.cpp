#include "ui/overlay_menu.h"

#include "platform/vga.h"
#include "ui/mouse_access.h"
#include "view/draw_helpers.h"
#include "view/view_frame.h"

uint8_t menu_visible;
std::vector<unsigned char> menu_save;
MenuPointerPos menu_pointer_pos;

namespace {

constexpr int16_t kMenuTextColour = 6;
constexpr uint16_t kShowPointer = 1;
constexpr uint16_t kHidePointer = 2;
constexpr uint16_t kReadPointer = 3;
constexpr uint16_t kSetPosition = 4;

}  // namespace

// The pointer stays hidden while the picture is saved, drawn over and put
// back; each operation hides once and shows once, so the pointer's
// visibility ends where it began.
void show_menu() {
  const ViewFrame& v = view_frame;
  call_mouse_driver(kHidePointer, 0, 0, 0);
  gfx_get_image_w(v.menu_left, v.menu_top, v.menu_right, v.menu_bottom, menu_save.data());
  draw_rect(v.menu_left, v.menu_top, v.menu_right, v.menu_bottom, 0, 1);
  print_text("Exit (RL or Esc)", 1, 1, kMenuTextColour);
  print_text("Toggle menu (R)", 2, 1, kMenuTextColour);
  print_text("Redraw", 3, 1, kMenuTextColour);
  call_mouse_driver(kReadPointer, 0, 0, 0);
  menu_pointer_pos = MenuPointerPos{static_cast<int16_t>(mouse_regs.cx), static_cast<int16_t>(mouse_regs.dx)};
  call_mouse_driver(kShowPointer, 0, 0, 0);
  menu_visible = 1;
}

void hide_menu() {
  const ViewFrame& v = view_frame;
  call_mouse_driver(kHidePointer, 0, 0, 0);
  gfx_put_image_w(v.menu_left, v.menu_top, menu_save.data(), kImageOverwrite);
  call_mouse_driver(kSetPosition, 0, static_cast<uint16_t>(menu_pointer_pos.x),
                    static_cast<uint16_t>(menu_pointer_pos.y));
  call_mouse_driver(kShowPointer, 0, 0, 0);
  menu_visible = 0;
}
