// vga_glyph_notes: where the screen shows which characters, for a host
// that shows text as text (read_screen_text in host.h).
//
// Every glyph drawn is noted at its pixel position; an image taken keeps
// the notes of the glyphs inside it, and putting it back (elsewhere, as a
// label, or in place, as the menu's save) notes them at their new place.
// A note counts while the 8x16 pixels under it are exactly the glyph as
// drawn: whatever draws over it later (a line, a fill, an image, a clear)
// changes them and so ends it, without every drawing operation having to
// know about text. Only text drawn later over part of it is no end: lines
// of labels a little closer than a glyph is high cut each other's lowest
// rows, and each stays text, as long as at least half of it is uncovered
// and stands as drawn.
#include <algorithm>
#include <map>
#include <unordered_map>
#include <vector>

#include "platform/font/font_8x16.h"
#include "platform/vga_internal.h"

namespace {

using vga::state;

constexpr int kGlyphWidth = 8;
constexpr int kGlyphHeight = 16;
// Images whose notes are kept; a program keeps only a few at a time.
constexpr size_t kImagesKept = 64;
// More notes than the screen holds characters side by side: time to let
// go of those drawn over.
constexpr size_t kNotesBeforePruning = 4 * 80 * 30;

std::map<const unsigned char*, std::vector<ScreenGlyph>> image_notes;  // positions within the image

bool wholly_on_screen(long long x, long long y) {
  return x >= 0 && y >= 0 && x + kGlyphWidth <= vga::kWidth && y + kGlyphHeight <= vga::kHeight;
}

struct Note {
  ScreenGlyph glyph;
  uint64_t order = 0;  // later notes have higher ones
};

std::unordered_map<int, Note> notes;  // by y * width + x
uint64_t notes_taken = 0;

// covered: the pixels of later glyphs that stand, or null. Pixels under
// them are not compared.
bool stands_as_drawn(const ScreenGlyph& glyph, const std::vector<bool>* covered = nullptr) {
  const unsigned char* rows = kFont8x16[glyph.code];
  int compared = 0;
  for (int y = 0; y < kGlyphHeight; ++y) {
    const size_t at = static_cast<size_t>(glyph.y + y) * vga::kWidth + glyph.x;
    const uint8_t* line = vga::screen + at;
    for (int x = 0; x < kGlyphWidth; ++x) {
      if (covered != nullptr && (*covered)[at + x]) continue;
      if (line[x] != ((rows[y] & (0x80 >> x)) ? glyph.ink : glyph.paper)) return false;
      ++compared;
    }
  }
  return compared * 2 >= kGlyphWidth * kGlyphHeight;
}

// The notes that stand, the latest first judged; those that do not are let
// go of (they can come back only with an image, which keeps its own).
std::vector<ScreenGlyph> standing_glyphs() {
  std::vector<const Note*> latest_first;
  latest_first.reserve(notes.size());
  for (const auto& entry : notes) latest_first.push_back(&entry.second);
  std::sort(latest_first.begin(), latest_first.end(), [](const Note* a, const Note* b) { return a->order > b->order; });
  std::vector<bool> covered(static_cast<size_t>(vga::kWidth) * vga::kHeight, false);
  std::vector<ScreenGlyph> standing;
  std::vector<int> fallen;
  for (const Note* note : latest_first) {
    const ScreenGlyph& g = note->glyph;
    if (!stands_as_drawn(g, &covered)) {
      fallen.push_back(g.y * vga::kWidth + g.x);
      continue;
    }
    standing.push_back(g);
    for (int y = 0; y < kGlyphHeight; ++y) {
      const auto row = covered.begin() + (static_cast<std::ptrdiff_t>(g.y + y) * vga::kWidth + g.x);
      std::fill(row, row + kGlyphWidth, true);
    }
  }
  for (int key : fallen) notes.erase(key);
  return standing;
}

void read_glyphs(ScreenText& text) {
  text.glyphs = standing_glyphs();
  std::sort(text.glyphs.begin(), text.glyphs.end(),
            [](const ScreenGlyph& a, const ScreenGlyph& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
}

void note(const ScreenGlyph& glyph) {
  if (!wholly_on_screen(glyph.x, glyph.y)) return;
  notes[glyph.y * vga::kWidth + glyph.x] = Note{glyph, ++notes_taken};
  if (notes.size() > kNotesBeforePruning) {
    standing_glyphs();
    // Text stacked on text beyond any screen's worth: let it all go (it is
    // shown as pixels then) rather than judge it all at every glyph.
    if (notes.size() > kNotesBeforePruning) notes.clear();
  }
  host_set_screen_text_reader(read_glyphs);
}

}  // namespace

namespace vga {

// Only for a host that reads the text: the others never ask (a headless
// run would note every label for nothing).
void note_glyph(int x, int y, unsigned char code, uint8_t ink, uint8_t paper) {
  if (!host().reads_screen_text()) return;
  note(ScreenGlyph{x, y, code, ink, paper});
}

void note_image_taken(const unsigned char* buffer, long long left, long long top, long long width, long long height) {
  if (!host().reads_screen_text()) return;
  if (image_notes.size() >= kImagesKept && image_notes.find(buffer) == image_notes.end()) image_notes.clear();
  std::vector<ScreenGlyph>& inside = image_notes[buffer];
  inside.clear();
  for (const ScreenGlyph& glyph : standing_glyphs()) {
    if (glyph.x >= left && glyph.y >= top && glyph.x + kGlyphWidth <= left + width &&
        glyph.y + kGlyphHeight <= top + height) {
      ScreenGlyph moved = glyph;
      moved.x = static_cast<int>(glyph.x - left);
      moved.y = static_cast<int>(glyph.y - top);
      inside.push_back(moved);
    }
  }
}

void note_image_put(const unsigned char* buffer, long long x, long long y) {
  if (!host().reads_screen_text()) return;
  const auto found = image_notes.find(buffer);
  if (found == image_notes.end()) return;
  for (const ScreenGlyph& glyph : found->second) {
    if (!wholly_on_screen(x + glyph.x, y + glyph.y)) continue;
    ScreenGlyph placed = glyph;
    placed.x = static_cast<int>(x + glyph.x);
    placed.y = static_cast<int>(y + glyph.y);
    note(placed);
  }
}

}  // namespace vga
