// Text in 8x16 cells, and the font embedded from the PSF file.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "platform/font/font_8x16.h"
#include "platform/host/host.h"
#include "platform/vga.h"

namespace {

class VgaText : public ::testing::Test {
 protected:
  void SetUp() override {
    vga_reset();
    gfx_set_mode(kModeGraphics);
  }
  static uint8_t pixel(int x, int y) { return vga_pixels()[y * 640 + x]; }
  // Whether the cell at (row, column) shows the glyph in ink on paper.
  static void expect_cell(int row, int column, unsigned char code, uint8_t ink, uint8_t paper) {
    int x0 = (column - 1) * 8;
    int y0 = (row - 1) * 16;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 8; ++x) {
        bool set = kFont8x16[code][y] & (0x80 >> x);
        ASSERT_EQ(pixel(x0 + x, y0 + y), set ? ink : paper) << "code " << int(code) << " at " << x << "," << y;
      }
    }
  }
};

TEST_F(VgaText, GlyphAtRowTwoColumnSixtyCoversPixels472To479By16To31) {
  gfx_set_colour(9);
  gfx_rectangle(kFigureFill, 460, 10, 490, 40);
  gfx_set_text_colour(15);
  gfx_set_text_pos(2, 60);
  gfx_out_text("A");
  expect_cell(2, 60, 'A', 15, 0);
  EXPECT_EQ(pixel(471, 20), 9);  // the neighbours are untouched
  EXPECT_EQ(pixel(480, 20), 9);
  EXPECT_EQ(pixel(475, 15), 9);
  EXPECT_EQ(pixel(475, 32), 9);
  TextPosition pos = gfx_get_text_pos();
  EXPECT_EQ(pos.row, 2);
  EXPECT_EQ(pos.column, 61);
}

TEST_F(VgaText, SpacesBlankCellsInTheBackgroundColour) {
  gfx_set_text_pos(2, 60);
  gfx_out_text("x=12.345");
  gfx_set_background(3);
  gfx_set_text_pos(2, 60);
  gfx_out_text("  ");
  expect_cell(2, 60, ' ', 15, 3);
  expect_cell(2, 61, ' ', 15, 3);
  expect_cell(2, 62, '1', 15, 0);
}

TEST_F(VgaText, WritesRunOnInTheTextColourAndStopAtTheLastColumn) {
  gfx_set_text_colour(6);
  gfx_set_text_pos(3, 77);
  gfx_out_text("Redraw");  // only "Redr" fits into columns 77..80
  expect_cell(3, 77, 'R', 6, 0);
  expect_cell(3, 80, 'r', 6, 0);
  EXPECT_EQ(gfx_get_text_pos().column, 81);
  for (int x = 0; x < 640; ++x) ASSERT_EQ(pixel(x, 48 + 16), 0) << "no wrap onto row 4";
  gfx_out_text("more");  // nothing further is drawn, and the column stays put
  EXPECT_EQ(gfx_get_text_pos().column, 81);
  for (int x = 0; x < 8; ++x) ASSERT_EQ(pixel(x, 40), 0);
}

TEST_F(VgaText, CellsOffTheScreenAreSkipped) {
  gfx_set_text_pos(31, 1);
  gfx_out_text("below");
  gfx_set_text_pos(0, 1);
  gfx_out_text("above");
  gfx_set_text_pos(30, -2);
  gfx_out_text("abcd");  // only "d" lands, in column 1
  expect_cell(30, 1, 'd', 15, 0);
  int lit = 0;
  for (int i = 0; i < 640 * 480; ++i) lit += vga_pixels()[i] != 0;
  int glyph_bits = 0;
  for (unsigned char bits : kFont8x16[static_cast<unsigned char>('d')]) glyph_bits += std::popcount(bits);
  EXPECT_EQ(lit, glyph_bits);
  EXPECT_EQ(gfx_get_text_pos().column, 2);
}

TEST_F(VgaText, BytesAreUnsignedCp437Codes) {
  gfx_set_text_pos(1, 1);
  const char text[] = {static_cast<char>(0xDB), static_cast<char>(0xC4), 0};
  gfx_out_text(text);
  expect_cell(1, 1, 0xDB, 15, 0);
  expect_cell(1, 2, 0xC4, 15, 0);
}

// The PSF1 file itself: glyph bitmaps by Unicode code point.
std::map<unsigned, std::vector<unsigned char>> read_psf_by_unicode() {
  std::ifstream in(OGIVE_SOURCE_DIR "/platform/font/spleen-8x16.psfu", std::ios::binary);
  std::vector<unsigned char> psf((std::istreambuf_iterator<char>(in)), {});
  std::map<unsigned, std::vector<unsigned char>> glyphs;
  if (psf.size() < 4 || psf[0] != 0x36 || psf[1] != 0x04) return glyphs;
  size_t count = (psf[2] & 1) ? 512 : 256;
  size_t size = psf[3];
  size_t pos = 4 + count * size;
  bool sequence = false;
  for (size_t glyph = 0; glyph < count && pos + 1 < psf.size(); pos += 2) {
    unsigned code = psf[pos] | (psf[pos + 1] << 8);
    if (code == 0xFFFF) {
      ++glyph;
      sequence = false;
    } else if (code == 0xFFFE) {
      sequence = true;
    } else if (!sequence && !glyphs.count(code)) {
      auto start = psf.begin() + static_cast<long>(4 + glyph * size);
      glyphs[code] = std::vector<unsigned char>(start, start + static_cast<long>(size));
    }
  }
  return glyphs;
}

TEST(VgaFont, PrintableAsciiIsTheFontsAsciiExactly) {
  auto glyphs = read_psf_by_unicode();
  ASSERT_FALSE(glyphs.empty());
  for (unsigned code = 0x20; code <= 0x7E; ++code) {
    ASSERT_TRUE(glyphs.count(code)) << code;
    EXPECT_TRUE(std::equal(glyphs[code].begin(), glyphs[code].end(), kFont8x16[code])) << code;
  }
}

TEST(VgaFont, UpperHalfFollowsCp437) {
  auto glyphs = read_psf_by_unicode();
  struct Case {
    unsigned char cp437;
    unsigned unicode;
  };
  const Case cases[] = {{0x81, 0x00FC}, {0x9C, 0x00A3}, {0xB3, 0x2502}, {0xC4, 0x2500},
                        {0xDB, 0x2588}, {0xF8, 0x00B0}, {0xFD, 0x00B2}};
  for (const Case& c : cases) {
    ASSERT_TRUE(glyphs.count(c.unicode)) << c.unicode;
    EXPECT_TRUE(std::equal(glyphs[c.unicode].begin(), glyphs[c.unicode].end(), kFont8x16[c.cp437])) << int(c.cp437);
  }
  for (unsigned char bits : kFont8x16[0xDB]) EXPECT_EQ(bits, 0xFF);  // full block
  for (unsigned char bits : kFont8x16[0x00]) EXPECT_EQ(bits, 0x00);
  for (unsigned char bits : kFont8x16[0x20]) EXPECT_EQ(bits, 0x00);
}

// The text layer as "A@16,16 B@24,16 ": each glyph's character and place.
std::string text() {
  ScreenText t;
  read_screen_text(t);
  std::string codes;
  for (const ScreenGlyph& g : t.glyphs) {
    codes += static_cast<char>(g.code);
    codes += '@';  // piece by piece: "@" + text trips g++ 12's -Wrestrict at -O2
    codes += std::to_string(g.x);
    codes += ',';
    codes += std::to_string(g.y);
    codes += ' ';
  }
  return codes;
}

// The text layer a host reads: the glyphs drawn, where they still stand as
// drawn. A line over one ends it; an image carries its glyphs where it is
// put; a label put a little below another, over the other's lowest rows,
// leaves both; a clear ends all.
TEST_F(VgaText, TheTextLayerFollowsThePixels) {
  gfx_set_text_colour(14);
  gfx_set_text_pos(2, 3);
  gfx_out_text("AB");
  EXPECT_EQ(text(), "A@16,16 B@24,16 ");
  ScreenText t;
  read_screen_text(t);
  ASSERT_EQ(t.glyphs.size(), 2u);
  EXPECT_EQ(t.glyphs[0].ink, 14);
  EXPECT_EQ(t.glyphs[0].paper, 0);

  gfx_set_colour(12);
  gfx_move_to(16, 20);
  gfx_line_to(20, 20);
  EXPECT_EQ(text(), "B@24,16 ");

  std::vector<unsigned char> image(static_cast<size_t>(gfx_image_size(24, 16, 32, 32)));
  gfx_get_image(24, 16, 32, 32, image.data());
  gfx_put_image(300, 200, image.data(), kImageOverwrite);
  gfx_put_image(300, 212, image.data(), kImageOverwrite);  // over the lowest rows of the one above
  EXPECT_EQ(text(), "B@24,16 B@300,200 B@300,212 ");

  gfx_clear_screen(0);
  EXPECT_EQ(text(), "");
}

// What still shows of a glyph counts: one half covered by a later glyph
// (an image put four pixels to its right) still stands, as does text in the
// screen's last column and row; an image taken to a glyph's right edge
// exactly carries it where the image is put.
TEST_F(VgaText, AGlyphStandsWhileHalfOfItShowsAndToTheScreensEdges) {
  gfx_set_text_colour(14);
  gfx_set_text_pos(30, 80);
  gfx_out_text("Z");
  EXPECT_EQ(text(), "Z@632,464 ");

  gfx_clear_screen(0);
  gfx_set_text_pos(2, 4);
  gfx_out_text("B");  // at 24,16
  std::vector<unsigned char> image(static_cast<size_t>(gfx_image_size(24, 16, 31, 31)));
  gfx_get_image(24, 16, 31, 31, image.data());  // the glyph's cell exactly
  gfx_put_image(300, 200, image.data(), kImageOverwrite);
  EXPECT_EQ(text(), "B@24,16 B@300,200 ");
  gfx_put_image(304, 200, image.data(), kImageOverwrite);  // over the right half of the one before
  EXPECT_EQ(text(), "B@24,16 B@300,200 B@304,200 ");
  gfx_put_image(303, 200, image.data(), kImageOverwrite);  // five columns of the first covered: it falls
  EXPECT_EQ(text(), "B@24,16 B@303,200 ");
}

}  // namespace
