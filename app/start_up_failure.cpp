/*
 * Ends a failed start: the message is printed with a beep unless already told, repeated to the
 * installed callback, then every stream is closed and 1 returned.
 */
#include "app/start_up_failure.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "console/beep.h"
#include "platform/crt.h"

namespace {

FailureNotifier installed_notifier = nullptr;

}  // namespace

void install_failure_notifier(FailureNotifier notifier) { installed_notifier = notifier; }

void notify_failure(const char* format, ...) {
  if (installed_notifier == nullptr) return;
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string message(length > 0 ? static_cast<size_t>(length) : 0, '\0');
  // For a length of 5 this may write 6 bytes, the last being the terminator the string already has
  // room for.
  std::vsnprintf(message.data(), message.size() + 1, format, again);
  va_end(again);
  installed_notifier(message.c_str());
}

int fail_start_up(const char* format, const char* value, FailureTold told) {
  if (told == FailureTold::kNotYet) {
    crt_printf(format, value);
    failure_beep();
  }
  if (installed_notifier != nullptr) {
    std::string message(format);
    // One line end is cut from the format before the value goes in, so a line end inside the value
    // stays.
    if (!message.empty() && message.back() == '\n') message.pop_back();
    notify_failure(message.c_str(), value);
  }
  crt_fcloseall();
  return 1;
}
