// screen_setup: the screen made ready for a run's preview: the view set up
// (view/view_setup.h), then the mouse reset to the screen's pixels and the
// menu hidden, with its save buffer sized for the menu's rectangle.
#pragma once

void setup_screen();
