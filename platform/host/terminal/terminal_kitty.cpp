// terminal_kitty: the PNG, its base64 and the chunks of APC G sequences.
#include "platform/host/terminal/terminal_kitty.h"

#include "platform/host/shared/png_writer.h"

namespace {
// A multiple of 4, so a cut never splits a base64 group: 4096 digits carry 3072 whole bytes.
constexpr size_t kKittyChunk = 4096;
}  // namespace

std::string base64(const std::string& bytes) {
  static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t at = 0;
  for (; at + 3 <= bytes.size(); at += 3) {
    // Each char goes through uint8_t first: where char is signed, a byte from 0x80 up would
    // otherwise spread its sign over the bits of its neighbours.
    const uint32_t group = uint32_t{static_cast<uint8_t>(bytes[at])} << 16 |
                           uint32_t{static_cast<uint8_t>(bytes[at + 1])} << 8 | static_cast<uint8_t>(bytes[at + 2]);
    for (int shift = 18; shift >= 0; shift -= 6) out += kDigits[(group >> shift) & 0x3F];
  }
  const size_t left = bytes.size() - at;  // 0, 1 or 2 bytes, padded with '='
  if (left > 0) {
    // The missing bytes count as zero bits: the single byte 0x4D makes 0x4D0000, whose first two
    // digits are 19 and 16, so the result is TQ==.
    uint32_t group = uint32_t{static_cast<uint8_t>(bytes[at])} << 16;
    if (left == 2) group |= uint32_t{static_cast<uint8_t>(bytes[at + 1])} << 8;
    out += kDigits[(group >> 18) & 0x3F];
    out += kDigits[(group >> 12) & 0x3F];
    out += left == 2 ? kDigits[(group >> 6) & 0x3F] : '=';
    out += '=';
  }
  return out;
}

void encode_kitty(const std::vector<uint8_t>& indices, int width, int height, int cols, int rows, const uint32_t* rgb,
                  int z, std::string& out) {
  PngColour palette[kPngPaletteSize];
  for (int i = 0; i < kPngPaletteSize; ++i) {
    palette[i] = {static_cast<uint8_t>(rgb[i] >> 16), static_cast<uint8_t>(rgb[i] >> 8), static_cast<uint8_t>(rgb[i])};
  }
  std::string png;
  // Runs before the first append, so a failure leaves out as it was.
  if (!encode_png_palette16(width, height, indices.data(), palette, &png)) return;
  const std::string data = base64(png);
  for (size_t at = 0; at < data.size(); at += kKittyChunk) {
    // Strictly less: exactly 4096 digits go as one chunk with m=0, while 5000 go as 4096 with m=1
    // and 904 with m=0.
    const bool more = at + kKittyChunk < data.size();
    out += "\x1b_G";
    if (at == 0) {
      out += "a=T,f=100,t=d,q=2,C=1,c=" + std::to_string(cols) + ",r=" + std::to_string(rows) +
             ",z=" + std::to_string(z) + ",";
    }
    out += more ? "m=1;" : "m=0;";
    out.append(data, at, kKittyChunk);
    out += "\x1b\\";
  }
}
