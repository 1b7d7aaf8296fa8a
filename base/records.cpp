// Every record of records.h is defined here and reset here, in the same
// order, so that a record the reset forgets stands out on this page.
#include "base/records.h"

#include <cstring>

TextStream* io_stream;
char readout_buffer[kReadoutBufferSize];
JobParams job_params;
JobReading job_reading;
ViewFrame view_frame;
uint32_t palette_table[16];
int16_t saved_colour;
MouseRegs mouse_regs;
ClickEvent click_event;
uint8_t menu_visible;
std::vector<unsigned char> menu_save;
MenuPointerPos menu_pointer_pos;
SavedTextScreen saved_text;

void reset_program_records() {
  io_stream = nullptr;
  std::memset(readout_buffer, 0, sizeof readout_buffer);
  job_params = JobParams{};
  job_reading = JobReading{};
  view_frame = ViewFrame{};
  std::memset(palette_table, 0, sizeof palette_table);
  saved_colour = 0;
  mouse_regs = MouseRegs{};
  click_event = ClickEvent{};
  menu_visible = 0;
  menu_save.clear();
  menu_pointer_pos = MenuPointerPos{};
  saved_text = SavedTextScreen{};
}
