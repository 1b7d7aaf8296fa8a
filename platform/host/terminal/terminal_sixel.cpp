// terminal_sixel: one sixel image, written by hand: the format is small,
// and only a writer of its own can leave pixels out band by band.
#include "platform/host/terminal/terminal_sixel.h"

#include <algorithm>

namespace {

// A count written out costs three bytes at least ("!4~"), so four is the first length where it
// beats the repeated character.
void append_sixel_run(std::string& out, char sixel, int count) {
  if (count >= 4) {
    out += '!' + std::to_string(count) + sixel;
  } else {
    out.append(static_cast<size_t>(count), sixel);
  }
}

}  // namespace

void encode_sixel(const std::vector<uint8_t>& indices, int width, int height, const uint32_t* rgb, bool all_registers,
                  std::string& out) {
  bool used[kSixelColours] = {};
  for (uint8_t index : indices) {
    if (index < kSixelColours) used[index] = true;
  }
  // Appended piece by piece: g++ 12 at -O2 takes the insertion at the
  // front that "literal" + text makes for an overlapping copy (-Wrestrict).
  out += "\x1bP0;1;0q\"1;1;";
  out += std::to_string(width);
  out += ';';
  out += std::to_string(height);
  const auto percent = [](uint32_t level) { return std::to_string((level * 100 + 127) / 255); };
  for (int c = 0; c < kSixelColours; ++c) {
    if (!used[c] && !all_registers) continue;
    out += '#';
    out += std::to_string(c);
    out += ";2;";
    out += percent(rgb[c] >> 16 & 0xFF);
    out += ';';
    out += percent(rgb[c] >> 8 & 0xFF);
    out += ';';
    out += percent(rgb[c] & 0xFF);
  }
  std::vector<uint8_t> bits(static_cast<size_t>(width));
  for (int top = 0; top < height; top += 6) {
    const int rows = std::min(6, height - top);
    bool band_started = false;
    for (int c = 0; c < kSixelColours; ++c) {
      if (!used[c]) continue;
      std::fill(bits.begin(), bits.end(), 0);
      int first = width, last = -1;
      for (int r = 0; r < rows; ++r) {
        const uint8_t* line = indices.data() + static_cast<size_t>(top + r) * width;
        for (int x = 0; x < width; ++x) {
          if (line[x] != c) continue;
          bits[static_cast<size_t>(x)] |= static_cast<uint8_t>(1 << r);
          first = std::min(first, x);
          last = std::max(last, x);
        }
      }
      if (last < 0) continue;
      if (band_started) out += '$';  // back to the band's left edge
      band_started = true;
      out += '#';
      out += std::to_string(c);
      if (first > 0) append_sixel_run(out, '?', first);
      for (int x = first; x <= last;) {
        int end = x + 1;
        while (end <= last && bits[static_cast<size_t>(end)] == bits[static_cast<size_t>(x)]) ++end;
        append_sixel_run(out, static_cast<char>('?' + bits[static_cast<size_t>(x)]), end - x);
        x = end;
      }
    }
    if (top + 6 < height) out += '-';
  }
  out += "\x1b\\";
}
