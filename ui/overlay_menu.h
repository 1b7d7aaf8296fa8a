// The overlay menu: three text lines over the preview's top left corner.
// Showing it saves the picture under it, hiding it puts the picture back.
// Its state (menu_visible, menu_save, menu_pointer_pos in base/records.h) is
// created by menu_state.cpp and kept here.
#pragma once

void show_menu();
void hide_menu();

// Whether the pixel (x, y) lies on the box that show_menu draws, edges
// included: the test for a click on the menu.
bool menu_box_holds(int x, int y);
