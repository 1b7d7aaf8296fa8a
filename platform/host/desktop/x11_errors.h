// x11_errors: keeps X11 from ending the run.
//
// Xlib's own reaction to a refused request is to print it and exit, which
// would leave the report half written. A window can vanish under the
// program (destroyed by another client, say), after which every request
// for it is refused: that counts as closing the window, so the run ends
// through its exit path like after Esc. Other refused requests are
// reported on standard error and the run goes on.
//
// Losing the X server itself (killed, the connection broken) counts as
// closing the window too. Xlib would exit the process from inside the
// request that noticed it; instead the window's connection is made inert
// (every later request on it does nothing), the host leaves X alone from
// then on, and the program ends through its exit path at its next wait,
// the report complete.
#pragma once

struct SDL_Window;

// Installs the error handlers (harmless when X11 is not used).
void watch_x11_errors();

// True once a request was refused because the window is gone; reading it
// forgets it, so a later window starts afresh.
bool take_x11_window_lost();

// Lets the run outlive the X server behind `window` (nothing when the
// window is not an X11 one). Before this, losing the server ends the
// process as Xlib does.
void survive_x11_server_loss(SDL_Window* window);

// True once the connection to the X server broke. From then on nothing
// may be asked of SDL's video or X11 any more, not even to end them.
bool x11_server_lost();

// Shuts down the socket of the connection whose loss the run outlives
// (nothing before survive_x11_server_loss): a call blocked on a server that
// stopped answering then fails as if the server were lost. Safe from any
// thread.
void cut_x11_connection();

// Once the video system has ended: no connection is left to cut.
void forget_x11_connection();
