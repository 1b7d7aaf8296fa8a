// raw_input: standard input raw for a run, and given back exactly.
//
// take_raw_input() makes the terminal raw enough for one key at a time
// without echo; Ctrl-C and the other signal keys still signal, and output
// processing stays, so other messages keep their line ends.
// give_back_input() puts the saved settings back, and so do exit() and the
// signal handlers on their own (they are registered with os/exit_guard.h).
#pragma once

// suspend: whether Ctrl-Z still stops the program. A host that has taken
// the screen turns it off: stopped, the program could not give the screen
// back, and the shell would come back on the alternate screen.
bool take_raw_input(int fd, bool suspend = true);
// The raw settings set again, while taken (after a stop the shell may have
// made the terminal cooked and echoing).
void retake_raw_input();
void give_back_input();
