#include "sheet/sheet_text.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr double kNarrowest = 0.6;
const char* const kEllipsis = "\u2026";

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the valid UTF-8 sequence at text[at], or 0: no overlong
// forms, no surrogates, nothing beyond U+10FFFF.
size_t sequence_length(const std::string& text, size_t at) {
  const unsigned char lead = static_cast<unsigned char>(text[at]);
  size_t length = 0;
  uint32_t code = 0;
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  for (size_t k = 1; k < length; k++) {
    const unsigned char byte = static_cast<unsigned char>(text[at + k]);
    if (!is_continuation(byte)) return 0;
    code = (code << 6) | (byte & 0x3F);
  }
  const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

// Where the characters of printable text start.
std::vector<size_t> character_starts(const std::string& text) {
  std::vector<size_t> starts;
  for (size_t at = 0; at < text.size(); at++) {
    if (!is_continuation(static_cast<unsigned char>(text[at]))) starts.push_back(at);
  }
  return starts;
}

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
    const size_t length = sequence_length(bytes, at);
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
  return extents.x_advance;
}

void show_fitted_text(cairo_t* cr, const std::string& text, double x, double y, double max_width, Cut cut,
                      Align align) {
  std::string shown = text;
  double width = text_width(cr, shown);
  if (width * kNarrowest > max_width && max_width > 0) {
    // The fewest characters dropped for the rest and its ellipsis to fit
    // at the narrowest setting (a folder's name may be long: halve).
    const std::vector<size_t> starts = character_starts(text);
    const auto cut_text = [&](size_t dropped) {
      return cut == Cut::kAtEnd ? text.substr(0, starts[starts.size() - dropped]) + kEllipsis
                                : kEllipsis + text.substr(starts[dropped]);
    };
    size_t fits = starts.size() - 1, too_few = 0;  // dropping all but one character always counts as fitting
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
    const size_t space = text.find(' ', at);
    const std::string word = text.substr(at, space == std::string::npos ? std::string::npos : space - at);
    at = space == std::string::npos ? text.size() : space + 1;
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
