// A test pattern drawn through the graphics library: colour bars, line
// styles, outlined and filled figures, an arc, a flood fill and the font.
// Waits for a click (or Esc) and returns to text mode.
#include "app/program.h"

#include "platform/crt.h"
#include "platform/mouse.h"
#include "platform/vga.h"

namespace {

void colour_bars() {
  for (short i = 0; i < 16; i++) {
    gfx_set_colour(i);
    gfx_rectangle(kFigureFill, static_cast<short>(i * 40), 0, static_cast<short>(i * 40 + 39), 59);
  }
}

void line_styles() {
  const unsigned short styles[] = {0xFFFF, 0xAAAA, 0xF0F0, 0xFF00, 0x8888};
  gfx_set_colour(15);
  for (short i = 0; i < 5; i++) {
    gfx_set_line_style(styles[i]);
    gfx_move_to(10, static_cast<short>(80 + i * 10));
    gfx_line_to(300, static_cast<short>(80 + i * 10));
  }
  gfx_set_line_style(0xFFFF);
}

void figures() {
  gfx_set_window(1, -4, -3, 4, 3);
  gfx_set_colour(14);
  gfx_rectangle_w(kFigureOutline, 0.5, 2.0, 1.5, 1.0);
  gfx_set_colour(12);
  gfx_rectangle_w(kFigureFill, 2.0, 2.0, 3.0, 1.0);
  gfx_set_colour(10);
  gfx_ellipse_w(kFigureOutline, -3.5, 0.5, -1.5, -1.5);
  gfx_set_colour(9);
  gfx_ellipse_w(kFigureFill, -1.0, 0.5, 0.0, -0.5);
  gfx_set_colour(13);
  gfx_arc_w(0.5, 0.5, 2.5, -1.5, 2.5, -0.5, 1.5, 0.5);
  gfx_set_colour(11);
  gfx_ellipse_w(kFigureOutline, 2.8, 0.4, 3.8, -0.6);
  gfx_flood_fill_w(3.3, -0.1, 11);
  // Far off the screen and not a number at all: clipped, nothing drawn.
  gfx_move_to_w(-1e300, 1e300);
  gfx_line_to_w(1e300, -1e300);
  gfx_set_pixel_w(0.0 / 0.0, 1);
}

void font() {
  char line[33];
  for (int row = 0; row < 3; row++) {
    for (int i = 0; i < 32; i++) line[i] = static_cast<char>(32 + row * 32 + i);
    line[32] = '\0';
    if (row == 2) line[31] = ' ';
    gfx_set_text_colour(static_cast<short>(15 - row));
    gfx_set_text_pos(static_cast<short>(24 + row), 2);
    gfx_out_text(line);
  }
  gfx_set_text_colour(2);
  gfx_set_text_pos(28, 2);
  gfx_out_text("Test pattern - click or press Esc");
}

void wait_for_click() {
  mouse_interrupt({0, 0, 0, 0});
  mouse_interrupt({1, 0, 0, 0});
  for (;;) {
    const MouseRegisters r = mouse_interrupt({3, 0, 0, 0});
    if (crt_kbhit() && crt_getch() == 27) return;
    if (r.bx != 0) break;
  }
  while (mouse_interrupt({3, 0, 0, 0}).bx != 0) {
  }
}

}  // namespace

int run_ogive() {
  gfx_set_mode(kModeGraphics);
  colour_bars();
  line_styles();
  figures();
  font();
  wait_for_click();
  gfx_set_mode(kModeText);
  crt_printf("test pattern shown\n");
  return 0;
}
