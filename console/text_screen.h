// Keeping the user's text screen: the active page, its 25 rows of 80 cells
// and the cursor are copied away at start-up and put back on the way out.
#pragma once

#include <cstdint>

struct SavedTextScreen {
  uint16_t saved_page = 0;
  uint16_t saved_screen[25][80] = {};
  uint16_t saved_cursor_position = 0;  // high byte row, low byte column
  uint16_t saved_cursor_shape = 0;     // high byte start line, low byte end line
};

// Written by save_text_screen only, read by restore_text_screen only.
extern SavedTextScreen saved_text;

void save_text_screen();
void restore_text_mode();
void restore_text_screen();
