/*
 * Prepares the screen; setup_view runs first because both later calls read view_frame.
 */
#include "ui/screen_setup.h"

#include "ui/menu_state.h"
#include "ui/mouse_access.h"
#include "view/view_setup.h"

void setup_screen() {
  setup_view();
  init_mouse();
  create_menu_state();
}
