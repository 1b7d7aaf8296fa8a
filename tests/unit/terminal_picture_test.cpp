// The screen as a terminal's bytes: palette colours kept (a thin line stays
// its colour in symbols, sixel registers are the palette), only changes
// sent again, sixel images in whole bands over the cells that changed.
#include "platform/host/terminal/terminal_picture.h"

#include <gtest/gtest.h>

#include <glib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/png_reader.h"
#include "tests/support/test_support.h"
#include "tests/support/vterm_screen.h"

namespace {

constexpr uint32_t kPalette[16] = {0x000000, 0x2A0000, 0x002A00, 0x2A2A00, 0x00002A, 0x2A002A, 0x00152A, 0x2A2A2A,
                                   0x151515, 0x3F1515, 0x153F15, 0x3F3F15, 0x15153F, 0x3F153F, 0x153F3F, 0x3F3F3F};

std::vector<uint8_t> black_screen() { return std::vector<uint8_t>(kScreenWidth * kScreenHeight, 0); }

void put(std::vector<uint8_t>& screen, int x, int y, uint8_t colour) { screen[y * kScreenWidth + x] = colour; }

size_t count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(TerminalPicture, AThinLineKeepsItsColourInSymbols) {
  std::vector<uint8_t> screen = black_screen();
  for (int x = 100; x < 500; ++x) put(screen, x, 200, 15);  // one pixel high, white
  for (int y = 50; y < 400; ++y) put(screen, 300, y, 12);   // one pixel wide, light red
  TerminalPicture picture(lay_out_picture(PictureMode::kSymbols, {80, 24, 0, 0}), PictureStyle{});
  const std::string out = picture.update(screen.data(), kPalette);
  EXPECT_GT(count(out, "38;2;255;255;255"), 0u);
  EXPECT_GT(count(out, "38;2;255;85;85"), 0u);
  // Only the palette's colours: no grey blend of the line into the black.
  size_t at = 0;
  while ((at = out.find("38;2;", at)) != std::string::npos) {
    int r = 0, g = 0, b = 0;
    ASSERT_EQ(std::sscanf(out.c_str() + at, "38;2;%d;%d;%d", &r, &g, &b), 3);
    const bool white = r == 255 && g == 255 && b == 255, red = r == 255 && g == 85 && b == 85;
    EXPECT_TRUE(white || red) << r << "," << g << "," << b;
    ++at;
  }
  EXPECT_EQ(count(out, "48;2;0;0;0"), count(out, "48;2;"));  // the background is black
}

TEST(TerminalPicture, OnlyChangesAreSentAgain) {
  for (PictureMode mode : {PictureMode::kSymbols, PictureMode::kSixel, PictureMode::kKitty}) {
    SCOPED_TRACE(static_cast<int>(mode));
    TerminalPicture picture(lay_out_picture(mode, {120, 40, 8, 16}), PictureStyle{});
    std::vector<uint8_t> screen = black_screen();
    for (int x = 0; x < 640; ++x) put(screen, x, 240, 14);
    const std::string first = picture.update(screen.data(), kPalette);
    EXPECT_NE(first.find("\x1b[2J"), std::string::npos);  // cleared first
    EXPECT_TRUE(picture.update(screen.data(), kPalette).empty());
    put(screen, 321, 100, 15);
    const std::string one_pixel = picture.update(screen.data(), kPalette);
    EXPECT_FALSE(one_pixel.empty());
    EXPECT_EQ(one_pixel.find("\x1b[2J"), std::string::npos);
    EXPECT_EQ(count(one_pixel, "H"), 1u);  // one cursor move: one cell or one small image
    EXPECT_LT(one_pixel.size(), 1024u);
    uint32_t other[16];
    std::copy(kPalette, kPalette + 16, other);
    other[14] = 0x3F0000;
    EXPECT_GT(picture.update(screen.data(), other).size(), one_pixel.size());  // a new palette: all again
    picture.forget();
    EXPECT_NE(picture.update(screen.data(), other).find("\x1b[2J"), std::string::npos);
  }
}

TEST(TerminalPicture, SixelRegistersAreThePaletteAndImagesAreWholeBands) {
  // Cells of 13 pixels: a changed cell is no whole number of six-pixel bands.
  TerminalPicture picture(lay_out_picture(PictureMode::kSixel, {120, 40, 6, 13}), PictureStyle{});
  std::vector<uint8_t> screen = black_screen();
  const std::string first = picture.update(screen.data(), kPalette);
  EXPECT_NE(first.find("#15;2;100;100;100"), std::string::npos);
  EXPECT_NE(first.find("#12;2;100;33;33"), std::string::npos);
  for (int y : {0, 12, 13, 200, 470, 479}) {
    SCOPED_TRACE(y);
    put(screen, 10, y, 15);
    const std::string update = picture.update(screen.data(), kPalette);
    int row = 0, col = 0, width = 0, height = 0;
    ASSERT_EQ(std::sscanf(update.c_str(), "\x1b[%d;%dH", &row, &col), 2);
    const size_t raster = update.find("\"1;1;");
    ASSERT_NE(raster, std::string::npos);
    ASSERT_EQ(std::sscanf(update.c_str() + raster, "\"1;1;%d;%d", &width, &height), 2);
    EXPECT_EQ(height % 6, 0);
    const int top = (row - 1 - 1) * 13;  // the picture starts at row 1 (from 0)
    EXPECT_LE(top, y);
    EXPECT_GT(top + height, y);
    EXPECT_LE(top + height, 37 * 13);  // within the picture's cells
  }
}

// A kitty image is a PNG of the cells' pixels at the picture's scale, in
// base64 chunks; its pixels are the screen's.
TEST(TerminalPicture, KittyImagesArePngsOfTheCellsPixels) {
  const PictureLayout layout = lay_out_picture(PictureMode::kKitty, {200, 62, 8, 16});  // scale 2
  ASSERT_EQ(layout.scale, 2);
  TerminalPicture picture(layout, PictureStyle{});
  std::vector<uint8_t> screen = black_screen();
  put(screen, 5, 7, 14);
  const std::string out = picture.update(screen.data(), kPalette);
  std::string base64;
  for (size_t at = out.find("\x1b_Ga=T"); at != std::string::npos; at = out.find("\x1b_G", at + 1)) {
    const size_t data = out.find(';', at) + 1;
    base64 += out.substr(data, out.find("\x1b\\", data) - data);
  }
  EXPECT_NE(out.find("c=160,r=60"), std::string::npos);
  gsize length = 0;
  guchar* png = g_base64_decode(base64.c_str(), &length);
  ScratchDir dir;
  write_file("image.png", std::string(reinterpret_cast<const char*>(png), length));
  g_free(png);
  RgbImage image;
  ASSERT_TRUE(read_png_rgb("image.png", &image));
  EXPECT_EQ(image.width, 160 * 8);
  EXPECT_EQ(image.height, 60 * 16);
  EXPECT_EQ(image.at(10, 14), 0xFFFF55u);  // screen pixel (5, 7), scale 2
  EXPECT_EQ(image.at(11, 15), 0xFFFF55u);
  EXPECT_EQ(image.at(12, 14), 0x000000u);
}

// In 256 colours only the fixed 240 are used, never the first 16 that a
// colour scheme may change; the console's block elements hold no braille.
TEST(TerminalPicture, ColourDepthsAndSymbolSets) {
  std::vector<uint8_t> screen = black_screen();
  for (int x = 0; x < 640; ++x) put(screen, x, 240, 14);
  for (int y = 0; y < 480; ++y) put(screen, 320, y, 12);
  PictureStyle style;
  style.colours = TerminalColours::k240;
  TerminalPicture indexed(lay_out_picture(PictureMode::kSymbols, {120, 40, 0, 0}), style);
  const std::string out = indexed.update(screen.data(), kPalette);
  size_t pens = 0;
  for (size_t at = out.find(";5;"); at != std::string::npos; at = out.find(";5;", at + 1), ++pens) {
    int pen = 0;
    ASSERT_EQ(std::sscanf(out.c_str() + at, ";5;%d", &pen), 1);
    EXPECT_GE(pen, 16);
  }
  EXPECT_GT(pens, 2u);
  style.colours = TerminalColours::k16;
  style.symbols = SymbolSet::kBlocks;
  TerminalPicture blocks(lay_out_picture(PictureMode::kSymbols, {120, 40, 0, 0}), style);
  const std::string console = blocks.update(screen.data(), kPalette);
  for (size_t i = 0; i < console.size(); ++i) {
    const auto byte = static_cast<unsigned char>(console[i]);
    if (byte < 0x80) continue;
    // U+2580 to U+259F: E2 96 80 to E2 96 9F.
    ASSERT_LE(i + 2, console.size());
    EXPECT_EQ(byte, 0xE2);
    EXPECT_EQ(static_cast<unsigned char>(console[i + 1]), 0x96);
    i += 2;
  }
  EXPECT_NE(console.find("\xE2\x96"), std::string::npos);
}

}  // namespace

// Bands of every colour of the program's palette side by side, as a
// terminal shows them (libvterm): each band's cells in one colour, the
// colour the band gets alone, whatever came before it on its row; and in
// 240 colours the one nearest the palette's (no contrast or saturation
// stretched).
TEST(TerminalPicture, IndexedColoursAreEachCellsOwnAndThePalettes) {
  constexpr uint32_t kProgramPalette[16] = {0x000000, 0x3F2500, 0x2A3F00, 0x303000, 0x00253F, 0x25003F,
                                            0x002F36, 0x323232, 0x202020, 0x3F1C0B, 0x153F15, 0x3F3F15,
                                            0x15153F, 0x3F153F, 0x153F3F, 0x3F3F3F};
  constexpr int kBand = 40;
  const auto bands = [](int only) {
    std::vector<uint8_t> screen = black_screen();
    for (int colour = 1; colour < 16; ++colour) {
      if (only != 0 && colour != only) continue;
      for (int y = 100; y < 300; ++y) {
        for (int x = colour * kBand; x < colour * kBand + kBand; ++x) put(screen, x, y, static_cast<uint8_t>(colour));
      }
    }
    return screen;
  };
  const TerminalSize size{120, 40, 0, 0};
  const PictureLayout layout = lay_out_picture(PictureMode::kSymbols, size);
  // The cell in the middle of a band.
  const auto cell_of_band = [&](const VtermScreen& vt, int colour) {
    return vt.cell(layout.col + (colour * kBand + kBand / 2) * layout.cols / kScreenWidth,
                   layout.row + 200 * layout.rows / kScreenHeight);
  };
  for (TerminalColours colours : {TerminalColours::k16, TerminalColours::k240}) {
    SCOPED_TRACE(colours == TerminalColours::k16 ? "16 colours" : "240 colours");
    PictureStyle style;
    style.colours = colours;
    int alone[16] = {};
    for (int colour = 1; colour < 16; ++colour) {
      TerminalPicture picture(layout, style);
      VtermScreen vt(size.cols, size.rows);
      vt.feed(picture.update(bands(colour).data(), kProgramPalette));
      alone[colour] = cell_of_band(vt, colour).fg_index;
      ASSERT_GE(alone[colour], 0) << colour;
    }
    TerminalPicture picture(layout, style);
    VtermScreen vt(size.cols, size.rows);
    vt.feed(picture.update(bands(0).data(), kProgramPalette));
    for (int colour = 1; colour < 16; ++colour) {
      EXPECT_EQ(cell_of_band(vt, colour).fg_index, alone[colour]) << "band " << colour;
    }
    if (colours != TerminalColours::k240) continue;
    for (int colour = 1; colour < 16; ++colour) {
      const uint32_t want = (((kProgramPalette[colour] & 0x3F) * 255 + 31) / 63) << 16 |
                            ((((kProgramPalette[colour] >> 8) & 0x3F) * 255 + 31) / 63) << 8 |
                            (((kProgramPalette[colour] >> 16) & 0x3F) * 255 + 31) / 63;
      const auto distance = [&](uint32_t rgb) {
        double d = 0;
        for (int shift : {0, 8, 16}) {
          const double c = static_cast<double>((rgb >> shift) & 0xFF) - static_cast<double>((want >> shift) & 0xFF);
          d += c * c;
        }
        return std::sqrt(d);
      };
      double nearest = 1e9;
      for (int index = 16; index < 256; ++index) nearest = std::min(nearest, distance(fixed_colour_rgb(index)));
      const int chosen = cell_of_band(vt, colour).fg_index;
      EXPECT_LE(distance(fixed_colour_rgb(chosen)), nearest * 1.25 + 8) << "band " << colour << ": " << chosen;
    }
  }
}

// A sixel image decoded onto a terminal's pixels: each painted pixel takes
// its register's palette index (registers are the palette's), pixels left
// out keep what they showed. Returns the image's width and height.
std::pair<int, int> paint_sixel(const std::string& bytes, std::vector<int>& pixels, int stride, int left, int top) {
  size_t at = bytes.find("\x1bP");
  if (at == std::string::npos) return {0, 0};
  at = bytes.find('q', at) + 1;
  int width = 0, height = 0, colour = 0, x = 0, band = 0;
  if (std::sscanf(bytes.c_str() + at, "\"1;1;%d;%d", &width, &height) != 2) return {0, 0};
  const size_t end = bytes.find("\x1b\\", at);
  const auto number = [&](size_t& i) {
    int n = 0;
    while (i < end && bytes[i] >= '0' && bytes[i] <= '9') n = n * 10 + (bytes[i++] - '0');
    return n;
  };
  for (size_t i = bytes.find_first_of("#!?-$@ABCDEFGHIJKLMNOPQRSTUVWXYZ[]^_`abcdefghijklmnopqrstuvwxyz{|}~", at);
       i < end;) {
    const char c = bytes[i++];
    int repeat = 1;
    char sixel = c;
    if (c == '#') {
      colour = number(i);
      if (i < end && bytes[i] == ';') {  // a register's definition
        while (i < end && (bytes[i] == ';' || (bytes[i] >= '0' && bytes[i] <= '9'))) ++i;
      }
      continue;
    }
    if (c == '$') {
      x = 0;
      continue;
    }
    if (c == '-') {
      x = 0;
      band += 6;
      continue;
    }
    if (c == '!') {
      repeat = number(i);
      sixel = bytes[i++];
    }
    if (sixel < '?' || sixel > '~') continue;
    for (int n = 0; n < repeat; ++n, ++x) {
      for (int bit = 0; bit < 6; ++bit) {
        if (((sixel - '?') >> bit) & 1) pixels[static_cast<size_t>(top + band + bit) * stride + left + x] = colour;
      }
    }
  }
  return {width, height};
}

// Sixel over a cleared screen leaves the background out; over a picture it
// paints the background only where something else stood. What the
// terminal shows is the screen, pixel for pixel.
TEST(TerminalPicture, SixelLeavesTheBackgroundOutWhereItShowsAlready) {
  const PictureLayout layout = lay_out_picture(PictureMode::kSixel, {120, 40, 8, 16});
  ASSERT_EQ(layout.scale, 1);
  const int stride = 120 * 8;
  std::vector<int> terminal(static_cast<size_t>(stride) * 40 * 16, 0);  // cleared to colour 0
  const auto show = [&](const std::string& bytes) {
    int row = 0, col = 0;
    const size_t cursor_end = bytes.rfind('H', bytes.find("\x1bP"));
    ASSERT_EQ(std::sscanf(bytes.c_str() + bytes.rfind("\x1b[", cursor_end), "\x1b[%d;%dH", &row, &col), 2);
    paint_sixel(bytes, terminal, stride, (col - 1) * 8, (row - 1) * 16);
  };
  const auto expect_screen = [&](const std::vector<uint8_t>& screen) {
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        const int shown = terminal[static_cast<size_t>(layout.row * 16 + y) * stride + layout.col * 8 + x];
        ASSERT_EQ(shown, screen[static_cast<size_t>(y) * kScreenWidth + x]) << x << "," << y;
      }
    }
  };
  TerminalPicture picture(layout, PictureStyle{});
  std::vector<uint8_t> screen = black_screen();
  for (int x = 10; x < 600; ++x) put(screen, x, 100, 14);
  for (int y = 20; y < 400; ++y) put(screen, 320, y, 12);
  const std::string first = picture.update(screen.data(), kPalette);
  show(first);
  expect_screen(screen);
  const size_t data = first.find("#15;2;100;100;100");
  ASSERT_NE(data, std::string::npos);
  for (size_t at = first.find('#', data + 1); at != std::string::npos; at = first.find('#', at + 1)) {
    EXPECT_NE(first.compare(at, 3, "#0$"), 0);  // no band of colour 0
    EXPECT_NE(first.compare(at, 3, "#0!"), 0);
  }
  EXPECT_LT(first.size(), 2000u);
  // The pixels left out, in a terminal that paints them in the colour in
  // force, come out in the picture's black; the colours are reset after.
  const size_t image = first.find("\x1bP");
  EXPECT_EQ(first.compare(image - 13, 13, "\x1b[48;2;0;0;0m"), 0) << first.substr(0, image);
  EXPECT_EQ(first.compare(first.find("\x1b\\", image), 5, "\x1b\\\x1b[m"), 0);
  // The line taken away again, another drawn: colour 0 goes where the line was.
  for (int x = 10; x < 600; ++x) put(screen, x, 100, 0);
  for (int x = 100; x < 200; ++x) put(screen, x, 300, 10);
  show(picture.update(screen.data(), kPalette));
  expect_screen(screen);
}

// A glyph shown as a character takes one cell; the part of it that reaches
// into the cell below shows the text's paper there, not pieces of its ink.
TEST(TerminalPicture, TextShownAsCharactersLeavesItsPaperInTheCellsItReachesInto) {
  std::vector<uint8_t> screen = black_screen();  // black paper
  ScreenText text;
  text.glyphs.push_back({80, 30, 'A', 15, 0});  // rows 30..45: two rows of 20-pixel cells
  for (int y = 30; y < 46; ++y) {
    for (int x = 80; x < 88; ++x) {
      if ((x + y) % 2 == 0 || y >= 38) put(screen, x, y, 15);  // ink over the whole glyph, heaviest below
    }
  }
  const PictureLayout layout = lay_out_picture(PictureMode::kSymbols, {80, 24, 0, 0});
  ASSERT_EQ(layout.rows, 24);
  TerminalPicture picture(layout, PictureStyle{});
  VtermScreen vt(80, 24);
  vt.feed(picture.update(screen.data(), kPalette, &text));
  const int col = layout.col + 80 * layout.cols / kScreenWidth;
  EXPECT_EQ(vt.cell(col, 1).text, "A");
  EXPECT_EQ(vt.cell(col, 1).fg, 0xFFFFFFu);
  for (int row = 0; row < 24; ++row) {
    for (int c = 0; c < 80; ++c) {
      if (c == col && row == 1) continue;
      const ScreenCell cell = vt.cell(c, row);
      const bool ink_shown = cell.bg != 0 || (cell.text != "" && cell.text != " " && cell.fg != 0);
      EXPECT_FALSE(ink_shown) << c << "," << row << " '" << cell.text << "' " << std::hex << cell.fg << " on "
                              << cell.bg;
    }
  }
}

// On a terminal whose erase leaves its own background, not the colour in
// force, sixel paints the picture's black too: nothing of the terminal's
// own colour shows through.
TEST(TerminalPicture, SixelPaintsTheBackgroundWhereTheTerminalsEraseLeftItsOwn) {
  const PictureLayout layout = lay_out_picture(PictureMode::kSixel, {120, 40, 8, 16});
  ASSERT_EQ(layout.scale, 1);
  const int stride = 120 * 8;
  std::vector<int> terminal(static_cast<size_t>(stride) * 40 * 16, -1);  // the terminal's own background
  PictureStyle style;
  style.erase_fills_background = false;
  TerminalPicture picture(layout, style);
  std::vector<uint8_t> screen = black_screen();
  for (int x = 10; x < 600; ++x) put(screen, x, 100, 14);
  const std::string bytes = picture.update(screen.data(), kPalette);
  int row = 0, col = 0;
  const size_t cursor_end = bytes.rfind('H', bytes.find("\x1bP"));
  ASSERT_EQ(std::sscanf(bytes.c_str() + bytes.rfind("\x1b[", cursor_end), "\x1b[%d;%dH", &row, &col), 2);
  paint_sixel(bytes, terminal, stride, (col - 1) * 8, (row - 1) * 16);
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const int shown = terminal[static_cast<size_t>(layout.row * 16 + y) * stride + layout.col * 8 + x];
      ASSERT_EQ(shown, screen[static_cast<size_t>(y) * kScreenWidth + x]) << x << "," << y;
    }
  }
}

// Between two characters on their own paper, the cells left as they were
// keep the picture's background: a skip over them is not made of spaces in
// the paper of the character before.
TEST(TerminalPicture, CellsBetweenCharactersKeepTheBackground) {
  std::vector<uint8_t> screen = black_screen();
  ScreenText text;
  text.glyphs.push_back({80, 40, 'A', 15, 4});   // on red paper
  text.glyphs.push_back({104, 40, 'B', 15, 0});  // two cells on, on the background
  for (int y = 40; y < 56; ++y) std::fill_n(screen.begin() + y * kScreenWidth + 80, 8, 4);
  const PictureLayout layout = lay_out_picture(PictureMode::kSymbols, {80, 24, 0, 0});
  TerminalPicture picture(layout, PictureStyle{});
  VtermScreen vt(80, 24);
  vt.feed(picture.update(screen.data(), kPalette, &text));
  const int a = layout.col + 80 * layout.cols / kScreenWidth, row = 40 * layout.rows / kScreenHeight;
  ASSERT_EQ(vt.cell(a, row).text, "A");
  ASSERT_EQ(vt.cell(a + 2, row).text, "B");
  EXPECT_NE(vt.cell(a, row).bg, 0u);
  EXPECT_EQ(vt.cell(a + 1, row).bg, 0u);
  EXPECT_EQ(vt.cell(a + 2, row).bg, 0u);
}

// On a terminal whose erase leaves its own background, every cell of the
// picture is written, the blank ones in the picture's black too.
TEST(TerminalPicture, SymbolsWriteEveryCellWhereTheTerminalsEraseLeftItsOwnBackground) {
  std::vector<uint8_t> screen = black_screen();
  for (int x = 100; x < 500; ++x) put(screen, x, 200, 15);
  const PictureLayout layout = lay_out_picture(PictureMode::kSymbols, {80, 24, 0, 0});
  PictureStyle style;
  style.erase_fills_background = false;
  TerminalPicture picture(layout, style);
  VtermScreen vt(80, 24);
  vt.feed("\x1b[48;2;9;9;9m\x1b[2J\x1b[m");  // the terminal's own background
  std::string bytes = picture.update(screen.data(), kPalette);
  for (size_t at = bytes.find("\x1b[2J"); at != std::string::npos; at = bytes.find("\x1b[2J")) bytes.erase(at, 4);
  vt.feed(bytes);  // an erase that leaves the terminal's colour: none at all
  for (int row = layout.row; row < layout.row + layout.rows; ++row) {
    for (int col = layout.col; col < layout.col + layout.cols; ++col) {
      ASSERT_EQ(vt.cell(col, row).bg, 0u) << col << "," << row;
    }
  }
}
