// Where the screen's text goes on a terminal's cells: the rules of
// place_text_on_cells, each a case of runs on a terminal of some size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/terminal/terminal_text.h"

namespace {

struct TextRun {
  int x, y;  // screen pixels of the first character
  std::string text;
};

// The cells as lines, "." where no character stands (none at a line's
// end), "~" for the cut mark, the free cells beyond the picture after a
// "|"; rows without any character left out, each led by its number.
std::string placed_cells(const std::vector<TextRun>& runs, int cols, int spare, int rows) {
  std::vector<ScreenGlyph> glyphs;
  for (const TextRun& r : runs) {
    for (size_t i = 0; i < r.text.size(); ++i) {
      glyphs.push_back(ScreenGlyph{r.x + 8 * static_cast<int>(i), r.y, static_cast<unsigned char>(r.text[i]), 15, 0});
    }
  }
  std::vector<ScreenGlyph> placed, beyond;
  place_text_on_cells(glyphs, cols, spare, rows, placed, beyond);
  std::string out;
  for (int row = 0; row < rows; ++row) {
    std::string line;
    bool any = false;
    const auto cell = [&](const ScreenGlyph& g) {
      any = any || g.code != 0;
      line += g.code == 0 ? '.' : g.code == kCutMark ? '~' : static_cast<char>(g.code);
    };
    for (int col = 0; col < cols; ++col) cell(placed[static_cast<size_t>(row) * cols + col]);
    line.erase(line.find_last_not_of('.') + 1);
    if (spare > 0) {
      line += '|';
      for (int col = 0; col < spare; ++col) cell(beyond[static_cast<size_t>(row) * spare + col]);
    }
    if (any) out += std::to_string(row) + ":" + line + "\n";
  }
  return out;
}

TEST(TerminalText, TheTextPlacementsRules) {
  const struct {
    const char* rule;
    std::vector<TextRun> runs;
    int cols, spare, rows;
    std::string cells;
  } cases[] = {
      {"a screen's cell to a terminal's cell",
       {{0, 16, "AB"}, {624, 464, "YZ"}},
       80,
       0,
       30,
       "1:AB\n29:" + std::string(78, '.') + "YZ\n"},
      {"the row that holds most of the glyph", {{0, 16, "A"}, {0, 32, "B"}}, 80, 0, 24, "1:A\n2:B\n"},
      {"printable ASCII only: space kept, controls and high codes left out",
       {{0, 0,
         std::string("a b\x01\x7f\xb0"
                     "c")}},
       80,
       0,
       30,
       "0:a b...c\n"},
      {"two runs on one pixel row stay in order, none over the other",
       {{0, 0, "AB"}, {24, 0, "CD"}},
       40,
       0,
       30,
       "0:ABCD\n"},
      {"a run on a taken row moves to the free row below",
       {{0, 0, "one"}, {0, 16, "two"}},
       80,
       0,
       15,
       "0:one\n1:two\n"},
      {"a run keeps its row with one blank cell to the next run",
       {{56, 0, "ab"}, {32, 16, "cd"}},
       80,
       0,
       15,
       "0:....cd.ab\n"},
      {"a run that would touch another moves down",
       {{48, 0, "ab"}, {32, 16, "cd"}},
       80,
       0,
       15,
       "0:......ab\n1:....cd\n"},
      {"or touch one on its left", {{16, 0, "ab"}, {32, 16, "cd"}}, 80, 0, 15, "0:..ab\n1:....cd\n"},
      {"on the last row there is no row below", {{0, 448, "one"}, {0, 464, "two"}}, 80, 0, 15, "14:one\n"},
      {"text past the last column goes on beyond the picture", {{576, 0, "abcde"}}, 10, 4, 30, "0:.........a|bcde\n"},
      {"text past the free cells is cut with a mark", {{576, 0, "abcdefgh"}}, 10, 4, 30, "0:.........a|bcd~\n"},
      {"text past the last column without free cells", {{576, 0, "ab"}}, 10, 0, 30, "0:.........~\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(placed_cells(c.runs, c.cols, c.spare, c.rows), c.cells) << c.rule;
  }
}

}  // namespace
