// exit_guard: every way out of a run, and what is given back on each.
//
// exit_guard_install(), called once by each program's main before it makes
// a host, installs every signal handler and exit hook the program has. The
// hosts install none: a host registers here what it has taken of the
// terminal (raw input's settings, the bytes that give the screen back), and
// the guard gives that back on the ways out that pass no host destructor.
//
// Ctrl-C, termination requests, a hang-up and Ctrl-\ become an orderly end
// of the run. The handlers only note that a request came; the hosts then
// report an Esc waiting, so the program leaves through its normal exit path
// and still writes its report and restores the screen; once it has, main
// hands its status to exit_guard_finish(), which ends the process by that
// same signal, so that a shell or a script sees the run was interrupted
// (128 + the signal's number). Blocking reads and
// polls wake with EINTR, because the handlers are installed without
// SA_RESTART, and the crt's reads and writes then give up rather than wait
// on (a stalled pipe as the report fails as a write). A second request does
// not wait for the exit path: the signal's default action ends the process
// at once, after the terminal has been put back. Nothing on the way out
// waits without bound for a terminal that stopped reading: the bytes that
// give its screen back get a second and a half, then the run goes on, and
// the whole way out, the closing line's try included, takes 2 s at most.
#pragma once

#include <csignal>
#include <cstddef>

#include <termios.h>

// Installs the handlers for SIGINT, SIGTERM, SIGHUP and SIGQUIT (each one
// the parent ignores stays ignored: nohup, `trap ''`), and
// ignores SIGPIPE and SIGXFSZ, so that a write they would end the run on
// fails instead and is reported (again harmless). The other signals whose
// default ends the process at once (SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM,
// SIGPROF, SIGSYS, SIGTRAP, SIGXCPU, SIGPWR, SIGSTKFLT) still do, but
// first give back the terminal as a second end request does (below);
// those the parent ignores stay ignored. SIGWINCH is noted for the terminal
// host, SIGCONT (continued after a stop) for both terminal hosts. exit()
// gives back what is still registered. A crash (SIGSEGV,
// SIGBUS, SIGFPE, SIGILL, SIGABRT) gives it back too, as far as a signal
// handler can, before the process dies as it would have; those handlers
// are set once something is registered, so a run that took nothing keeps
// the crash reports of its runtime (a sanitizer's, say).
void exit_guard_install();

// Those four signals as a set, for a host that blocks them around a sleep.
void exit_guard_end_signals(sigset_t* set);

// True once one of them arrived.
bool exit_requested();

// After an end request, how much is left of the 2 s the whole way out
// gets, counted from its first wait (0 when none is left); -1 before any
// request. Every wait on the way out for a terminal or a reader that may
// have stopped takes no longer.
int exit_guard_way_out_ms_left();

// A descriptor that becomes readable (and stays so) at the first end
// request, for a thread that wakes a sleep no signal cuts short (the
// window's event wait); -1 if it cannot be made. Made at the first call,
// kept for the process.
int exit_guard_wake_fd();

// After an end request, for a thread that finds the way out stuck for good
// (the window system never returns): the request's signal sent to the
// process once more, which then ends at once as on a second request, the
// terminal given back first. Nothing before a request.
void exit_guard_repeat_request();

// For tests: forget that a request came.
void exit_guard_clear_request();

// A failure of the run's own (a write that failed: a full disk) decided
// before any end request came. Noted after a request, it is taken for the
// request's doing (a write it interrupted) and changes nothing.
void exit_guard_note_failure();

// The end of each program's main: status as it is when no end request
// came, or when the run failed on its own before one came (the failure's
// status, 1, is kept); else what is registered is given back and the
// process ends by the request's signal (its default action, without a core
// for SIGQUIT).
int exit_guard_finish(int status);

// True once the process was continued (SIGCONT) since it was last taken;
// take clears it.
bool exit_guard_take_continued();

// True once the terminal's size changed (SIGWINCH) since it was last taken;
// take clears it.
bool exit_guard_resize_pending();
bool exit_guard_take_resize();

// Raw input: the settings to put back on fd. A request to end the run puts
// them back at once from the handler, so the terminal is sane even if the
// program takes a while to wind down.
void exit_guard_keep_input(int fd, const termios& saved);
void exit_guard_forget_input();

// A screen taken beyond the terminal's settings (the alternate screen,
// mouse reports): the bytes that give it back, written to fd on exit(), a
// second end request, a sudden end and a crash. The first 512 bytes are
// kept, far more than any terminal's sequences take.
void exit_guard_keep_screen(int fd, const char* bytes, size_t length);
void exit_guard_forget_screen();

// A file being written under a temporary name (the shop sheet's): removed
// when a second end request, a sudden end or a crash ends the process from
// a handler, so that no half-written file is left. False when the name is
// too long to keep (255 bytes at most); the writer then removes the file
// itself on the orderly ways out only.
bool exit_guard_keep_file(const char* name);
void exit_guard_forget_file();
// Writes bytes that give a terminal back as the handlers do: as much as the
// terminal takes within the bound, never blocking on one that stopped
// reading. True when all went.
bool exit_guard_give_back(int fd, const char* bytes, size_t length);
