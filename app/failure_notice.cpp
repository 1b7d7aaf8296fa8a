/*
 * Formats a failure message and passes it to one process-wide callback; with none installed,
 * notify_failure returns before touching its arguments.
 */
#include "app/failure_notice.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace {

FailureNotifier installed_notifier = nullptr;

}  // namespace

void install_failure_notifier(FailureNotifier notifier) { installed_notifier = notifier; }

void notify_failure(const char* format, ...) {
  if (installed_notifier == nullptr) return;
  va_list args;
  va_start(args, format);
  // The measuring pass uses up args, so the writing pass needs its own copy.
  va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string message(length > 0 ? static_cast<size_t>(length) : 0, '\0');
  std::vsnprintf(message.data(), message.size() + 1, format, again);
  va_end(again);
  installed_notifier(message.c_str());
}
