// terminal_sequences: CUP, CUF, SGR, ED and the kitty delete, as bytes.
#include "platform/host/terminal/terminal_sequences.h"

// Each function appends one complete escape sequence to the caller's string and sends nothing
// itself. No state is kept between calls, so the caller tracks cursor and colours.
void append_cursor_position(std::string& out, int row, int col) {
  out += "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H";
}

void append_cursor_forward(std::string& out, int n) {
  // n must be at least 1: terminals commonly take a count of 0 as 1.
  out += n == 1 ? std::string("\x1b[C") : "\x1b[" + std::to_string(n) + "C";
}

void append_reset_attributes(std::string& out) { out += "\x1b[0m"; }

void append_erase_display(std::string& out) { out += "\x1b[2J"; }

void append_set_colours(std::string& out, TerminalColours colours, bool set_fg, int fg, bool set_bg, int bg) {
  // With no parameters the sequence would be CSI m, which resets every attribute.
  if (!set_fg && !set_bg) return;
  std::string params;
  const auto colour = [&](int c, bool foreground) {
    if (!params.empty()) params += ';';
    if (colours == TerminalColours::kTrue) {
      params += foreground ? "38;2;" : "48;2;";
      params +=
          std::to_string((c >> 16) & 0xFF) + ";" + std::to_string((c >> 8) & 0xFF) + ";" + std::to_string(c & 0xFF);
    } else if (colours == TerminalColours::k240) {
      params += (foreground ? "38;5;" : "48;5;") + std::to_string(c);
    } else {
      // 0-7 as 30-37 and 40-47, the bright 8-15 as 90-97 and 100-107.
      params += std::to_string((c < 8 ? 30 : 82) + c + (foreground ? 0 : 10));
    }
  };
  if (set_fg) colour(fg, true);
  if (set_bg) colour(bg, false);
  // In k16, foreground 9 and background 0 give 82 + 9 = 91 and 30 + 0 + 10 = 40, joined as 91;40.
  out += "\x1b[" + params + "m";
}

void append_kitty_delete_images(std::string& out) { out += "\x1b_Ga=d,q=2\x1b\\"; }
