// The overlay menu's state is created once the menu rectangle is fixed:
// setup_screen calls this, overlay_menu.cpp keeps the state from then on.
#pragma once

// Hides the menu and allocates menu_save for the image of view_frame's menu
// rectangle: only the low 16 bits of the size count, which keeps the buffer
// below 64 KB. The buffer is never freed.
void create_menu_state();
