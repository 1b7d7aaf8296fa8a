// signals: Ctrl-C, termination requests, a hang-up and Ctrl-\ become an
// orderly end of the run.
//
// The handlers only note that a request came; the hosts then report an Esc
// waiting, so the program leaves through its normal exit path and still
// writes its report and restores the screen. Blocking reads and polls wake
// with EINTR, because the handlers are installed without SA_RESTART, and
// the crt's reads and writes then give up rather than wait on (a stalled
// pipe as the report fails as a write). A second request does not wait for
// the exit path: the signal's default action ends the process at once,
// after the terminal has been put back.
#pragma once

#include <csignal>

#include <termios.h>

// Installs the handlers for SIGINT, SIGTERM, SIGHUP and SIGQUIT, and
// ignores SIGPIPE and SIGXFSZ, so that a write they would end the run on
// fails instead and is reported (again harmless). The other signals whose
// default ends the process at once (SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM,
// SIGPROF, SIGSYS, SIGTRAP, SIGXCPU, SIGPWR, SIGSTKFLT) still do, but
// first give back the terminal as a second end request does (below);
// those the parent ignores stay ignored.
void host_watch_signals();

// Those four signals as a set, for a host that blocks them around a sleep.
void host_end_signals(sigset_t* set);

// True once one of them arrived.
bool host_interrupted();

// A terminal the host has put into raw mode is put back by the handler
// itself, so it is sane even if the program takes a while to wind down.
// Null forgets it.
void host_restore_terminal_on_signal(int fd, const termios* saved);

// A host that changes the terminal beyond its settings (the alternate
// screen, mouse reports) names here how to put that back with
// async-signal-safe calls only: a second request ends the process from the
// handler, where no exit hook runs. Null forgets it.
void host_give_back_on_forced_end(void (*give_back)());

// For tests: forget that a request came.
void host_clear_interrupted();
