// window_watchdog: one end request ends the run even when the X server or
// the Wayland compositor has stopped answering (stopped, frozen, its
// machine gone quiet).
//
// A request to a server that takes it and never answers blocks inside the
// window library for good; the host's loops never see the end request, and
// only a second one (which ends the process at once) used to end the run.
// So every call into SDL marks the host inside the window system, and once
// an end request came, a watcher looks every 50 ms: when one call has lasted
// half a second since the request, it shuts down the window's connection
// (the X connection's socket, the compositor's). The blocked call then fails
// as on a lost server, which the run outlives (x11_errors.h; on Wayland SDL
// takes it for the window closed): it ends through its exit path, the
// report complete, by the request's signal. A call that is merely slow (a
// present) ends well within that half second, so a live server is never
// cut. A call still open a second after the cut waits inside the library
// for an answer the dead connection cannot bring (or there was no
// connection to cut): the run then ends at once, as on a second request,
// 1.5 s after the call was first seen stuck. The host itself makes no call
// after an end request that waits for the server's answer (desktop_host.cpp).
#pragma once

#include <string>

// Marks the calling thread inside the window system while it lives.
class WindowCall {
 public:
  WindowCall();
  ~WindowCall();
  WindowCall(const WindowCall&) = delete;
  WindowCall& operator=(const WindowCall&) = delete;
};

// Notes this process's connections to the Wayland compositor listening at
// socket_path, for the watcher to cut as it cuts the X connection: a
// compositor that stopped then fails the call waiting on it, which SDL
// takes for the compositor gone (the window closed).
void watch_wayland_connection(const std::string& socket_path);

// Once the video system has ended: nothing is left to cut.
void forget_window_connections();

// For the thread that woke at an end request: watches the window calls
// until `stop` becomes readable, cutting the X connection when one of them
// is stuck (see above).
void watch_window_calls_after_request(int stop);
