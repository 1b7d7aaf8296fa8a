// bios: interrupt-10h video services over eight pages of colour text memory.
//
// Only the 80x25 colour text layout exists here: the video state always
// reads mode 3 with 80 columns, whatever graphics mode is in force, because
// the text memory keeps its pages while graphics are shown.
#include "platform/bios.h"

#include <array>

namespace {

constexpr int kTextCells = 80 * 25;
constexpr uint8_t kBlank = 0x20;
constexpr uint8_t kLightGrey = 0x07;
constexpr uint16_t kUsualCursorShape = 0x0607;  // underline in scan lines 6..7

struct BiosState {
  std::array<uint8_t, kTextPages * kTextPageBytes> text{};
  int active_page = 0;
  std::array<uint16_t, kTextPages> cursor{};  // high byte row, low byte column
  uint16_t cursor_shape = kUsualCursorShape;
};

void fill_cells(uint8_t* cells, int count, uint8_t attribute) {
  for (int i = 0; i < count; ++i) {
    cells[2 * i] = kBlank;
    cells[2 * i + 1] = attribute;
  }
}

BiosState power_on_state() {
  BiosState state;
  fill_cells(state.text.data(), kTextPages * kTextPageBytes / 2, kLightGrey);
  return state;
}

BiosState bios = power_on_state();

uint8_t high(uint16_t word) { return static_cast<uint8_t>(word >> 8); }
uint8_t low(uint16_t word) { return static_cast<uint8_t>(word & 0xFF); }
uint16_t word_of(uint8_t hi, uint8_t lo) { return static_cast<uint16_t>((hi << 8) | lo); }

bool page_exists(int page) { return page >= 0 && page < kTextPages; }

void read_video_state(BiosRegisters& r) {
  r.ax = word_of(80, 3);
  r.bx = word_of(static_cast<uint8_t>(bios.active_page), low(r.bx));
}

void read_cursor(BiosRegisters& r) {
  int page = high(r.bx);
  // A page that does not exist has no cursor to report; the top left is the
  // harmless answer.
  r.dx = page_exists(page) ? bios.cursor[page] : 0;
  r.cx = bios.cursor_shape;
}

void select_page(const BiosRegisters& r) {
  int page = low(r.ax);
  if (page_exists(page)) bios.active_page = page;
}

void set_cursor_position(const BiosRegisters& r) {
  int page = high(r.bx);
  if (page_exists(page)) bios.cursor[page] = r.dx;
}

}  // namespace

BiosRegisters bios_video_interrupt(BiosRegisters in) {
  BiosRegisters out = in;
  switch (high(in.ax)) {
    case kBiosSetCursorShape:
      bios.cursor_shape = in.cx;
      break;
    case kBiosSetCursorPosition:
      set_cursor_position(in);
      break;
    case kBiosReadCursor:
      read_cursor(out);
      break;
    case kBiosSelectPage:
      select_page(in);
      break;
    case kBiosReadVideoState:
      read_video_state(out);
      break;
    default:
      break;
  }
  return out;
}

uint8_t* bios_text_memory() { return bios.text.data(); }

void bios_mode_set(int mode) {
  if (mode != kModeText) return;
  fill_cells(bios.text.data(), kTextPages * kTextPageBytes / 2, kLightGrey);
  bios.active_page = 0;
  bios.cursor.fill(0);
}

void bios_clear_text_page(uint8_t attribute) {
  fill_cells(bios.text.data() + bios.active_page * kTextPageBytes, kTextCells, attribute);
  bios.cursor[bios.active_page] = 0;
}

void bios_reset() { bios = power_on_state(); }
