// display_probe: whether a named display answers at all, within a bound.
//
// The window system's own libraries wait without bound for a server that
// took the connection but says nothing (a hung X server, a socket someone
// holds open and never serves, an X display over a link that went dead),
// and no end request reaches the run while they do. Before they are
// loaded, each named display is connected to and greeted as its clients
// do (the X connection setup, Wayland's first request), and must answer
// with its first bytes within kDisplayAnswerMs, the lookup of a host name
// included. What it answers is not
// read: a refusal (no authority) is an answer too, which the window
// system then reports as its own.
#pragma once

#include <string>

constexpr int kDisplayAnswerMs = 2000;

// DISPLAY's value: ":N", ":N.S", "unix:N", "HOST:N" (TCP, port 6000 + N),
// "/path/to/socket[:N]". False, with why (a line's end), when it took the
// connection and nothing came within ms, or an end request came; one that
// cannot be reached at all is left to the window system (true). The
// connection that answered is handed to held (else -1 stays there), for
// the caller to close once the window system has its own: an X server
// resets as its last client leaves, and a client that connects during the
// reset is dropped.
bool x11_display_answers(const std::string& display, int ms, std::string* why, int* held);

// WAYLAND_DISPLAY's value: a socket's path, or its name in runtime_dir.
bool wayland_display_answers(const std::string& display, const std::string& runtime_dir, int ms, std::string* why);
