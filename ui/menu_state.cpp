/*
 * Sizes the buffer that show_menu fills and hide_menu puts back, once the window is mapped.
 */
#include "ui/menu_state.h"

#include "base/records.h"
#include "platform/vga.h"

void create_menu_state() {
  const ViewFrame& v = view_frame;
  menu_visible = 0;
  const int32_t size = gfx_image_size_w(v.menu_left, v.menu_top, v.menu_right, v.menu_bottom);
  menu_save.assign(static_cast<uint16_t>(size), 0);
}
