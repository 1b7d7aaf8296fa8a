/*
 * Makes raw bytes into valid UTF-8 and fits text to a width by measuring it, squeezing it sideways
 * and, where allowed, cutting it. Text from outside goes through printable_text first, since
 * cutting finds characters by their lead bytes. Widths hold only for the font set when they were
 * measured, so the font is chosen before any call here.
 */
#include "sheet/sheet_text.h"

#include <algorithm>

#include "os/utf8_sequence.h"

namespace {

constexpr double kNarrowest = 0.6;
const char* const kEllipsis = "\u2026";

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Where the characters of printable text start.
std::vector<size_t> character_starts(const std::string& text) {
  std::vector<size_t> starts;
  for (size_t at = 0; at < text.size(); at++) {
    if (!is_continuation(static_cast<unsigned char>(text[at]))) starts.push_back(at);
  }
  return starts;
}

// Moving the origin to (x, y) first keeps that point fixed while only x is scaled; save and
// restore keep the squeeze out of later drawing.
void show_scaled(cairo_t* cr, const std::string& text, double x, double y, double squeeze) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, squeeze, 1);
  cairo_move_to(cr, 0, 0);
  cairo_show_text(cr, text.c_str());
  cairo_restore(cr);
}

}  // namespace

std::string printable_text(const std::string& bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (size_t at = 0; at < bytes.size();) {
    const unsigned char byte = static_cast<unsigned char>(bytes[at]);
    const size_t length = utf8_sequence_length(bytes, at);
    // Only the one bad byte is passed over, so a valid sequence right after it is still kept.
    if (length == 0) {
      text += "\uFFFD";
      at++;
    } else if (byte < 0x20 || byte == 0x7F) {
      text += ' ';
      at++;
    } else {
      text.append(bytes, at, length);
      at += length;
    }
  }
  return text;
}

double text_width(cairo_t* cr, const std::string& text) {
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text.c_str(), &extents);
  // The advance, not the ink's width, so that trailing spaces and side bearings count.
  return extents.x_advance;
}

void show_fitted_text(cairo_t* cr, const std::string& text, double x, double y, double max_width, Cut cut,
                      Align align) {
  std::string shown = text;
  double width = text_width(cr, shown);
  // In a room of 100, a width of 120 is only squeezed, to 0.83; a width of 200 would still take
  // 120 at the narrowest, so it is cut.
  if (width * kNarrowest > max_width && max_width > 0) {
    // The fewest characters dropped for the rest and its ellipsis to fit
    // at the narrowest setting (a folder's name may be long: halve).
    const std::vector<size_t> starts = character_starts(text);
    const auto cut_text = [&](size_t dropped) {
      return cut == Cut::kAtEnd ? text.substr(0, starts[starts.size() - dropped]) + kEllipsis
                                : kEllipsis + text.substr(starts[dropped]);
    };
    size_t fits = starts.size() - 1, too_few = 0;  // dropping all but one character always counts as fitting
    // Halving keeps too_few as a count that does not fit and fits as one taken to fit. middle is
    // at least 1, which cut_text needs at the end of the text, where dropping 0 would index past
    // starts.
    while (fits - too_few > 1) {
      const size_t middle = too_few + (fits - too_few) / 2;
      if (text_width(cr, cut_text(middle)) * kNarrowest > max_width) {
        too_few = middle;
      } else {
        fits = middle;
      }
    }
    if (fits > 0) shown = cut_text(fits);
    width = text_width(cr, shown);
  }
  const double squeeze = width > max_width && width > 0 ? std::max(kNarrowest, max_width / width) : 1.0;
  // A right-aligned line starts back from x by its squeezed width, not its natural one.
  const double left = align == Align::kLeft ? x : x - width * squeeze;
  show_scaled(cr, shown, left, y, squeeze);
}

void show_condensed_text(cairo_t* cr, const char* text, double x, double y, double natural_width, double max_width) {
  if (natural_width <= max_width) {
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text);
    return;
  }
  show_scaled(cr, text, x, y, max_width / natural_width);
}

std::vector<std::string> wrapped_lines(cairo_t* cr, const std::string& text, double max_width) {
  std::vector<std::string> lines;
  std::string line;
  size_t at = 0;
  while (at < text.size()) {
    // Only a plain space parts words, so the no-break space of with_unit holds a value and its
    // unit together.
    const size_t space = text.find(' ', at);
    const std::string word = text.substr(at, space == std::string::npos ? std::string::npos : space - at);
    at = space == std::string::npos ? text.size() : space + 1;
    // Runs of spaces give empty words; skipping them leaves one space between words, and text of
    // spaces alone gives no lines.
    if (word.empty()) continue;
    std::string longer = line;
    if (!longer.empty()) longer += ' ';
    longer += word;
    if (!line.empty() && text_width(cr, longer) > max_width) {
      lines.push_back(line);
      line = word;
    } else {
      line = longer;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}
