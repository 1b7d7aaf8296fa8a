// display_probe: whether a named display answers at all, within a bound.
//
// The window system's own libraries wait without bound for a server that
// took the connection but says nothing (a hung X server, a socket someone
// holds open and never serves, an X display over a link that went dead),
// and no end request reaches the run while they do. Before they are
// loaded, each named display is connected to and greeted as its clients
// do (the X connection setup, Wayland's first request), and must answer
// with its first bytes within kDisplayAnswerMs, the lookup of a host name
// included. What it answers is not read: a refusal is an answer too. The X
// greeting is one every server refuses, so that the probe never hangs up
// as a client: a bare server resets when its last client leaves, and
// would drop the window's connection made right after.
#pragma once

#include <string>

constexpr int kDisplayAnswerMs = 2000;

// DISPLAY's value: ":N", ":N.S", "unix:N", "HOST:N" (TCP, port 6000 + N),
// "/path/to/socket[:N]". False, with why (a line's end), when it took the
// connection and nothing came within ms, or an end request came; one that
// cannot be reached at all is left to the window system (true).
bool x11_display_answers(const std::string& display, int ms, std::string* why);

// WAYLAND_DISPLAY's value: a socket's path, or its name in runtime_dir.
bool wayland_display_answers(const std::string& display, const std::string& runtime_dir, int ms, std::string* why);
