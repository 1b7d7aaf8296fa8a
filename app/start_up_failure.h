// A start-up that fails (the job file cannot be read, the job is refused,
// the report cannot be created) prints its message, sounds the failure beep
// and closes every stream, all through fail_start_up. When the program was
// started from a desktop, where nobody sees standard output, main installs a
// notifier that shows the same message to the user as well; the command line
// hands it the folder that cannot be entered too.
#pragma once

using FailureNotifier = void (*)(const char* message);

// Null (the default) for none.
void install_failure_notifier(FailureNotifier notifier);

// Hands the formatted message to the notifier, if one is installed.
void notify_failure(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Whether the message and the beep still have to be given: the job reader
// gives its own when the job file cannot be opened.
enum class FailureTold { kNotYet, kByTheReader };

// Ends a start-up that failed: `format` (one %s for `value`, printed exactly
// as it stands, line end or not) on standard output and the failure beep
// unless already told, the message without its line end to the notifier,
// every stream closed. Returns the exit status, 1.
int fail_start_up(const char* format, const char* value, FailureTold told = FailureTold::kNotYet);
