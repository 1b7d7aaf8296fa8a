// session_bus: no futile attempt to start a message bus.
//
// At start-up SDL looks for an input method on the desktop's session bus
// (D-Bus). Where no session bus can be found (no DBUS_SESSION_BUS_ADDRESS,
// no $XDG_RUNTIME_DIR/bus), D-Bus forks the process to launch one through
// dbus-launch; where dbus-launch is not installed either (a virtual X
// server, a bare X session) that cannot succeed, and on a busy machine it
// costs a third or more of the time to the first frame. In exactly that
// case the bus address is set to one that fails at once, which leaves the
// run as the failed launch would: keys through X's own input method.
#pragma once

void skip_futile_session_bus_launch();
