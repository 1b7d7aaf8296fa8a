// A terminal emulator in the test (Debian's libvterm): the program's bytes
// played into it, its cells read back as a user would see them.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

struct VTerm;
struct VTermScreen;

// The colour a 256-colour terminal shows for an index of its 240 fixed ones
// (16 to 255): a 6x6x6 cube, then a ramp of greys.
uint32_t fixed_colour_rgb(int index);

struct ScreenCell {
  std::string text;  // the character as UTF-8, "" for an empty cell
  uint32_t fg = 0;   // 0xRRGGBB, as the emulator shows it
  uint32_t bg = 0;
  int fg_index = -1;  // the palette index the colour was given by, -1: given directly
  int bg_index = -1;
};

class VtermScreen {
 public:
  VtermScreen(int cols, int rows);
  ~VtermScreen();
  VtermScreen(const VtermScreen&) = delete;
  VtermScreen& operator=(const VtermScreen&) = delete;

  void feed(const std::string& bytes);
  ScreenCell cell(int col, int row) const;  // from 0
  // The row's characters, an empty cell as a space.
  std::string row_text(int row) const;
  // Every row, one a line.
  std::string text() const;
  // The cursor's cell {col, row}, from 0.
  std::pair<int, int> cursor() const;
  int cols() const { return cols_; }
  int rows() const { return rows_; }

 private:
  int cols_, rows_;
  VTerm* vt_;
  VTermScreen* screen_;
};
