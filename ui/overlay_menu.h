// The overlay menu: three text lines over the preview's top left corner.
// Showing it saves the picture under it, hiding it puts the picture back.
#pragma once

#include <cstdint>
#include <vector>

extern uint8_t menu_visible;               // 1 while the menu is on screen
extern std::vector<unsigned char> menu_save;  // the picture under the menu
struct MenuPointerPos {
  int16_t x = 0;
  int16_t y = 0;
};
extern MenuPointerPos menu_pointer_pos;    // where the pointer stood when shown

void show_menu();
void hide_menu();
