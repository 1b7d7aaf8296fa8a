// sdl_x11: keeps an X11 error from ending the run.
//
// Xlib's own reaction to a refused request is to print it and exit, which
// would leave the report half written. A window can vanish under the
// program (destroyed by another client, say), after which every request
// for it is refused: that counts as closing the window, so the run ends
// through its exit path like after Esc. Other refused requests are
// reported on standard error and the run goes on.
#pragma once

// Installs the error handler (harmless when X11 is not used).
void watch_x11_errors();

// True once a request was refused because the window is gone; reading it
// forgets it, so a later window starts afresh.
bool take_x11_window_lost();
