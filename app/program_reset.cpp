#include "app/program_reset.h"

#include "base/records.h"
#include "platform/bios.h"
#include "platform/crt.h"
#include "platform/mouse.h"
#include "platform/ports.h"
#include "platform/vga.h"

// One reset per part that keeps state: each device of the PC, and the
// program's records (every one of them lives in base/records.h).
void reset_program_state() {
  crt_reset();
  vga_reset();
  mouse_reset_device();
  bios_reset();
  ports_reset();
  reset_program_records();
}
