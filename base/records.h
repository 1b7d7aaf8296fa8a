// The program-wide records: every value that outlives one call of the
// program's procedures lives here, below every subsystem that uses it.
//
// Beside each record: the files that write it, exactly, and the folders
// whose files read it. A record has one writer unless two are listed; a
// write anywhere else is a fault. reset_program_records() puts every record here back as it is when
// the process starts (records.cpp defines and resets them side by side).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/nose_shape.h"
#include "platform/pc.h"

struct TextStream;

// The one program-wide file stream: the job file while it is read, then the
// report file from its creation to the exit path.
//   written by job/job_reader.cpp (the job file, closed again before it
//              returns) and app/program.cpp (the report)
//   read by    machining/ (the report's header and rows)
extern TextStream* io_stream;

// Text buffer of the scene labels and the coordinate readout (80 characters,
// the terminator included).
//   written by view/scene.cpp (the labels) and app/program.cpp (the readout)
//   read by    view/ and app/, which hand it to the drawing helpers (the
//              labels through the scene's sink, view/scene.h)
constexpr int kReadoutBufferSize = 80;
extern char readout_buffer[kReadoutBufferSize];

// JobParams: the one job of a run, as read from the job file, plus the two
// values derived from it. Single-precision reals, as the computation stores
// every working value in single precision.
struct JobParams {
  float ds = 0;             // stock diameter
  int16_t toolt = 0;        // tool type: not 0 a flat tool, 0 a round-nosed tool
  float wt = 0;             // tool width (flat) or nose diameter (round-nosed)
  float dxd = 0;            // axial step from one pass to the next
  float ogdiam = 0;         // ogive diameter at its base
  float oglength = 0;       // ogive length, tip to base
  float ogive_caliber = 0;  // oglength / ogdiam (base/job_derived.h)
  float stock_radius = 0;   // ds * 0.5 (base/job_derived.h)
  // The `shape` line's name (base/nose_shape.h) and value (vonkarman 0,
  // lvhaack 1/3); a tangent ogive without the line.
  NoseShape shape = NoseShape::kTangent;
  float shape_value = 0;
};
//   written by job/job_reader.cpp (the six job values and the shape), app/program.cpp
//              (ogive_caliber), view/view_setup.cpp (stock_radius)
//   read by    machining/ (profile, schedule, report), view/ (set-up and
//              scene), app/ (the refusal rules), cli/ (--check), sheet/ (the
//              shop sheet's values, preview and template)
extern JobParams job_params;

// JobReading: what the reading of the job file found beside the values:
// which keys a line set (in the order of kJobKeys, job/job_reader.h), so
// that a refusal can tell a missing value from a bad one, and how many
// lines `ogive --check` would flag, so that a run can point to it; the
// first flagged lines themselves (`line 4 "toolt = 1 ; low speeds" sets ds`),
// whether a line opened the data block, for each key the first line
// that looks as if it was meant to set it but did not
// (`line 5 "DXD = 0.5" is not read, keys are lower case`), so that a note
// or a refusal can point at the line, and what was wrong with the last
// `shape` line, which refuses the job.
struct JobReading {
  static constexpr int kNamedFlaggedLines = 20;  // the count goes on beyond
  bool key_set[7] = {};                          // the six values, then the shape
  int flagged_lines = 0;
  std::vector<std::string> flagged;  // at most kNamedFlaggedLines
  bool block_opened = false;
  std::array<std::string, 6> key_clue;
  std::string shape_problem;  // "shape = ...: why", empty when no shape line was read or the last one reads
};
//   written by job/job_reader.cpp (read_job_file, through note_job_line)
//   read by    app/ (the refusal's reason, the note on flagged lines),
//              sheet/ (the note on its first page)
extern JobReading job_reading;

// ViewFrame: the real-valued window in job units through which the preview
// is drawn (always 4 : 3, like the screen), the screen size, and the
// rectangle of the overlay menu in the window's top left corner.
struct ViewFrame {
  double x_left = 0;
  double y_bottom = 0;
  double x_right = 0;
  double y_top = 0;
  double width = 0;
  double height = 0;
  int16_t pixels_x = 0;
  int16_t pixels_y = 0;
  double menu_width = 0;
  double menu_height = 0;
  double menu_left = 0;
  double menu_top = 0;
  double menu_right = 0;
  double menu_bottom = 0;
};
//   written by view/view_setup.cpp (once, by setup_view; for the shop
//              sheet by frame_view alone)
//   read by    view/ (scene, labels), ui/ (mouse ranges, menu box), sheet/
extern ViewFrame view_frame;

// Palette entries 0x00BBGGRR with 6-bit levels; filled by the first of the
// two palette operations that runs, loaded again by both.
//   written by view/view_setup.cpp
//   read by    view/
extern uint32_t palette_table[16];

// The colour a drawing helper replaced. The helpers never nest, so one slot
// serves; its value means something only within one call.
//   written and read by view/draw_helpers.cpp
extern int16_t saved_colour;

// MouseRegs: the AX, BX, CX and DX results of the last mouse driver call.
using MouseRegs = Registers;
//   written by ui/mouse_access.cpp (call_mouse_driver)
//   read by    ui/
extern MouseRegs mouse_regs;

// ClickEvent: one finished click: the largest button mask seen from press to
// release (kCodeBothButtons also for Esc), and where the pointer was at the
// release: as a pixel (which decides whether the click hit the menu's box)
// and as a window point (which the readout shows).
struct ClickEvent {
  uint16_t text_row = 0;
  uint16_t code = 0;
  double window_x = 0;
  double window_y = 0;
  uint16_t pixel_x = 0;
  uint16_t pixel_y = 0;
};
constexpr uint16_t kCodeBothButtons = 3;
// Not a click: the watched job file was saved (ogive --watch).
constexpr uint16_t kCodeJobSaved = 0x100;
//   written by ui/mouse_access.cpp (wait_click)
//   read by    app/
extern ClickEvent click_event;

// The overlay menu's state: whether it is on screen, the picture under it,
// and where the pointer stood when it was shown.
struct MenuPointerPos {
  int16_t x = 0;
  int16_t y = 0;
};
//   written by ui/menu_state.cpp (created, when setup_screen calls
//              create_menu_state) and ui/overlay_menu.cpp (kept, by
//              show_menu and hide_menu)
//   read by    ui/, app/ (menu_visible)
extern uint8_t menu_visible;                  // 1 while the menu is on screen
extern std::vector<unsigned char> menu_save;  // the picture under the menu
extern MenuPointerPos menu_pointer_pos;       // where the pointer stood when shown

// The user's text screen, copied away at start-up and put back on the way out.
struct SavedTextScreen {
  uint16_t saved_page = 0;
  uint16_t saved_screen[25][80] = {};
  uint16_t saved_cursor_position = 0;  // high byte row, low byte column
  uint16_t saved_cursor_shape = 0;     // high byte start line, low byte end line
};
//   written by console/text_screen.cpp (save_text_screen)
//   read by    console/ (restore_text_screen)
extern SavedTextScreen saved_text;

// Every record above back to its start-of-run state.
void reset_program_records();
