#include "console/prompt_key.h"

#include "platform/crt.h"

int prompt_key(const char* prompt) {
  crt_printf("%s", prompt);
  // The console's characters are signed: a code above 127 is negative, as
  // the program has always seen it.
  const int key = static_cast<signed char>(  // NOLINT(bugprone-signed-char-misuse)
      static_cast<unsigned char>(crt_getch()));
  crt_printf("\n");
  if (key >= 'A' && key <= 'Z') return key + 0x20;
  return key;
}
