/*
 * Holds the shared stream pointer and text buffer, and returns them, the emulated devices and the
 * job, view, mouse and menu records to their starting values.
 */
#include "app/program_state.h"

#include <cstring>

#include "console/text_screen.h"
#include "job/job_params.h"
#include "platform/bios.h"
#include "platform/crt.h"
#include "platform/mouse.h"
#include "platform/ports.h"
#include "platform/vga.h"
#include "ui/mouse_access.h"
#include "ui/overlay_menu.h"
#include "view/view_frame.h"
#include "view/view_setup.h"

TextStream* io_stream;
char readout_buffer[kReadoutBufferSize];

void reset_program_state() {
  crt_reset();
  vga_reset();
  mouse_reset_device();
  bios_reset();
  ports_reset();
  // Assigning null closes nothing by itself.
  io_stream = nullptr;
  std::memset(readout_buffer, 0, sizeof readout_buffer);
  // A fresh record covers fields added to it later; a new global needs its own line here.
  job_params = JobParams{};
  view_frame = ViewFrame{};
  std::memset(palette_table, 0, sizeof palette_table);
  mouse_regs = MouseRegs{};
  click_event = ClickEvent{};
  menu_visible = 0;
  menu_save.clear();
  menu_pointer_pos = MenuPointerPos{};
  saved_text = SavedTextScreen{};
}
