// The palette's colours in symbols, as a terminal shows them (libvterm):
// each colour of the PC's own palette, the dark ones too, in the picture's
// cells and as the ink and paper of the screen's characters, in direct, 256
// and 16 colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "platform/host/terminal/terminal_picture.h"
#include "tests/support/vterm_screen.h"

namespace {

// The PC's palette as a mode set leaves it (0x00BBGGRR, levels 0 to 63): its
// low-intensity blue, green and red are dark, at a third of full.
constexpr uint32_t kPcPalette[16] = {0x000000, 0x2A0000, 0x002A00, 0x2A2A00, 0x00002A, 0x2A002A, 0x00152A, 0x2A2A2A,
                                     0x151515, 0x3F1515, 0x153F15, 0x3F3F15, 0x15153F, 0x3F153F, 0x153F3F, 0x3F3F3F};
// Those colours are a 16-colour terminal's own, in its order (red before blue).
constexpr int kTerminalsIndex[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

uint32_t channel(uint32_t level) { return ((level & 0x3F) * 255 + 31) / 63; }

uint32_t rgb_of(int colour) {
  const uint32_t level = kPcPalette[colour];
  return channel(level) << 16 | channel(level >> 8) << 8 | channel(level >> 16);
}

double distance(uint32_t a, uint32_t b) {
  double d = 0;
  for (int shift : {0, 8, 16}) {
    const double c = static_cast<double>((a >> shift) & 0xFF) - static_cast<double>((b >> shift) & 0xFF);
    d += c * c;
  }
  return std::sqrt(d);
}

struct Depth {
  const char* name;
  TerminalColours colours;
  SymbolSet symbols;
};

constexpr Depth kDepths[] = {
    {"direct colour", TerminalColours::kTrue, SymbolSet::kBraille},
    {"256 colours", TerminalColours::k240, SymbolSet::kBraille},
    {"16 colours", TerminalColours::k16, SymbolSet::kBraille},
    {"16 colours, blocks", TerminalColours::k16, SymbolSet::kBlocks},
};

// Whether a colour the terminal shows (its RGB and, for an indexed one, the
// index) is palette colour `colour` at this depth: the colour itself in
// direct colour, the nearest of the 240 fixed ones (give or take what the
// library's own measure of nearness allows), the terminal's own of the 16.
::testing::AssertionResult shows_colour(const Depth& depth, uint32_t rgb, int index, int colour) {
  const uint32_t want = rgb_of(colour);
  switch (depth.colours) {
    case TerminalColours::kTrue:
      if (index == -1 && rgb == want) return ::testing::AssertionSuccess();
      break;
    case TerminalColours::k240: {
      double nearest = 1e9;
      for (int i = 16; i < 256; ++i) nearest = std::min(nearest, distance(fixed_colour_rgb(i), want));
      if (index >= 16 && distance(fixed_colour_rgb(index), want) <= nearest * 1.25 + 8)
        return ::testing::AssertionSuccess();
      break;
    }
    default:
      if (index == kTerminalsIndex[colour]) return ::testing::AssertionSuccess();
      break;
  }
  char shown[64];
  std::snprintf(shown, sizeof shown, "%06X (index %d)", rgb, index);
  return ::testing::AssertionFailure() << "colour " << colour << " shown as " << shown;
}

std::vector<uint8_t> black_screen() { return std::vector<uint8_t>(kScreenWidth * kScreenHeight, 0); }

void fill(std::vector<uint8_t>& screen, int left, int top, int width, int height, uint8_t colour) {
  for (int y = top; y < top + height; ++y) {
    for (int x = left; x < left + width; ++x) screen[static_cast<size_t>(y) * kScreenWidth + x] = colour;
  }
}

const TerminalSize kSize{80, 24, 0, 0};

// The screen (and its characters, if any) as a terminal of this depth shows
// the picture's first update.
void show(const Depth& depth, const PictureLayout& layout, const std::vector<uint8_t>& screen, const ScreenText* text,
          VtermScreen& vt) {
  PictureStyle style;
  style.colours = depth.colours;
  style.symbols = depth.symbols;
  TerminalPicture picture(layout, style);
  vt.feed(picture.update(screen.data(), kPcPalette, text));
}

// A band of each colour, wide enough for whole cells of it: the cells in
// its middle show the colour, with a symbol that lights them.
TEST(TerminalSymbols, EachColourOfThePaletteShowsInItsCells) {
  const PictureLayout layout = lay_out_picture(PictureMode::kSymbols, kSize);
  std::vector<uint8_t> screen = black_screen();
  constexpr int kBand = 40;
  for (int colour = 1; colour < 16; ++colour)
    fill(screen, colour * kBand, 100, kBand, 200, static_cast<uint8_t>(colour));
  for (const Depth& depth : kDepths) {
    SCOPED_TRACE(depth.name);
    VtermScreen vt(kSize.cols, kSize.rows);
    show(depth, layout, screen, nullptr, vt);
    const int row = layout.row + 200 * layout.rows / kScreenHeight;
    for (int colour = 1; colour < 16; ++colour) {
      const ScreenCell cell = vt.cell(layout.col + (colour * kBand + kBand / 2) * layout.cols / kScreenWidth, row);
      EXPECT_TRUE(cell.text != "" && cell.text != " " && cell.text != "\u2800") << "colour " << colour << " blank";
      EXPECT_TRUE(shows_colour(depth, cell.fg, cell.fg_index, colour));
    }
  }
}

// The screen's characters, each on its own paper (the pixels under it), as
// the terminal's characters in their ink on their paper: dark colours and
// black ink too.
TEST(TerminalSymbols, TextShownAsCharactersKeepsItsInkAndPaper) {
  struct Case {
    uint8_t ink, paper;
  };
  constexpr Case kCases[] = {{15, 1}, {14, 4}, {15, 2}, {0, 7}, {1, 0}, {4, 15}, {2, 12}, {12, 0}};
  const PictureLayout layout = lay_out_picture(PictureMode::kSymbols, kSize);
  std::vector<uint8_t> screen = black_screen();
  ScreenText text;
  for (size_t k = 0; k < std::size(kCases); ++k) {
    const int x = 40 + 64 * static_cast<int>(k), y = 200;
    text.glyphs.push_back({x, y, static_cast<unsigned char>('A' + k), kCases[k].ink, kCases[k].paper});
    fill(screen, x, y, 8, 16, kCases[k].paper);
    fill(screen, x + 2, y + 3, 3, 10, kCases[k].ink);
  }
  for (const Depth& depth : kDepths) {
    SCOPED_TRACE(depth.name);
    VtermScreen vt(kSize.cols, kSize.rows);
    show(depth, layout, screen, &text, vt);
    for (size_t k = 0; k < std::size(kCases); ++k) {
      const std::string code(1, static_cast<char>('A' + k));
      SCOPED_TRACE(code);
      bool found = false;
      for (int row = 0; row < kSize.rows && !found; ++row) {
        for (int col = 0; col < kSize.cols && !found; ++col) {
          const ScreenCell cell = vt.cell(col, row);
          if (cell.text != code) continue;
          found = true;
          EXPECT_TRUE(shows_colour(depth, cell.fg, cell.fg_index, kCases[k].ink)) << "ink";
          EXPECT_TRUE(shows_colour(depth, cell.bg, cell.bg_index, kCases[k].paper)) << "paper";
        }
      }
      EXPECT_TRUE(found) << vt.text();
    }
  }
}

}  // namespace
