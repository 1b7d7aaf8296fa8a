// Keeping the user's text screen: the active page, its 25 rows of 80 cells
// and the cursor are copied away at start-up and put back on the way out.
#pragma once

// The copy is saved_text (base/records.h): written by save_text_screen
// only, read by restore_text_screen only.

void save_text_screen();
void restore_text_mode();
void restore_text_screen();
