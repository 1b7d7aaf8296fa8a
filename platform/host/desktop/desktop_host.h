// desktop_host: the desktop host. A real window shows the 640x480 screen, the
// real mouse and keyboard are the PC's, and the speaker sounds through the
// desktop's audio.
//
// The window opens when the program enters the graphics mode and goes away
// when it returns to text mode; it is titled "ogive - <folder of the job>".
// The picture is shown at the largest whole-number scale that fits the
// desktop, with sharp pixels, and stays centred at a whole-number scale when
// the window is resized. Closing the window counts as Esc, and so does a
// termination request (SIGINT, SIGTERM), so every run ends through the
// program's own exit path. The terminal the program was started from is
// never touched.
//
// While the program waits for a click or a key the process sleeps on the
// window system's events; while it draws, the window is refreshed about 60
// times a second and stays responsive.
//
// OGIVE_TRACE_FRAMES=PATH logs what is shown and when (see frame_trace.h).
#pragma once

#include <memory>

#include "platform/host/host.h"

// The desktops the environment names that can be reached: X11 when
// DISPLAY is set, Wayland when WAYLAND_DISPLAY is set and its socket can be
// found (the name a path, or XDG_RUNTIME_DIR set for it).
struct DesktopDisplays {
  bool x11 = false;
  bool wayland = false;
};
DesktopDisplays desktop_displays();

// The desktop host, or null when there is no desktop to show a window on
// (none of the above, or the video system cannot start).
std::unique_ptr<Host> make_desktop_host();
