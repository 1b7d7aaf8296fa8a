// message_box: a failure shown in the desktop's message box, for a run
// started from a file manager, where nobody sees standard output.
#pragma once

// Shows the message in a simple error box and waits until it is closed.
// Without a display the box is skipped, silently.
void show_error_message_box(const char* message);

// Shows a note (a job that runs but may not be the one meant) in a warning
// box and waits until it is closed; the same without a display.
void show_note_message_box(const char* message);
