// Failure notices: a run that ends on a failure before the preview opens
// (the job file cannot be read, the job is refused, the report cannot be
// created, the folder cannot be entered) prints its message as always; when
// the program was started from a desktop, where nobody sees standard output,
// main installs a notifier that shows the same message to the user as well.
#pragma once

using FailureNotifier = void (*)(const char* message);

// Null (the default) for none.
void install_failure_notifier(FailureNotifier notifier);

// Hands the formatted message to the notifier, if one is installed.
void notify_failure(const char* format, ...) __attribute__((format(printf, 1, 2)));
