#include "console/prompt_key.h"

#include "platform/crt.h"

int prompt_key(const char* prompt) {
  crt_printf("%s", prompt);
  const int key = static_cast<signed char>(static_cast<unsigned char>(crt_getch()));
  crt_printf("\n");
  if (key >= 'A' && key <= 'Z') return key + 0x20;
  return key;
}
