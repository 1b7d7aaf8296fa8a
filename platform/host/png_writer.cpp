// png_writer: signature, IHDR, one IDAT of stored deflate blocks, IEND.
#include "platform/host/png_writer.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Bounding both sides keeps the raw rows near 201 MB (8192 rows of 24577 bytes), so sizes fit the
// 32-bit chunk length.
constexpr int kLargestSide = 8192;  // far beyond any screen we snap
constexpr size_t kStoredBlockMax = 65535;  // LEN is 16 bits

// Advances a running CRC register and returns it as it stands: the caller passes the all-ones
// start value and inverts the result. The table is built on the first call, one entry per byte
// value, so each input byte costs one lookup.
uint32_t crc32_of(const uint8_t* data, size_t size, uint32_t crc) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return crc;
}

// Reducing at every byte keeps both sums below the modulus, so 32 bits cannot overflow. Empty data
// gives 1; a single zero byte gives 0x00010001.
uint32_t adler32_of(const Bytes& data) {
  constexpr uint32_t kModulus = 65521;
  uint32_t a = 1, b = 0;
  for (uint8_t byte : data) {
    a = (a + byte) % kModulus;
    b = (b + a) % kModulus;
  }
  return (b << 16) | a;
}

void put_u32_be(Bytes& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void put_u16_le(Bytes& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

void put_chunk(Bytes& file, const char type[4], const Bytes& data) {
  put_u32_be(file, static_cast<uint32_t>(data.size()));
  // An index and not a pointer, because the inserts below may move the buffer. The CRC starts
  // here: it covers the type and the data but not the length.
  size_t type_at = file.size();
  file.insert(file.end(), type, type + 4);
  file.insert(file.end(), data.begin(), data.end());
  uint32_t crc = crc32_of(file.data() + type_at, 4 + data.size(), 0xFFFFFFFFu) ^ 0xFFFFFFFFu;
  put_u32_be(file, crc);
}

// Each row starts with filter type 0 (none).
Bytes scanlines(int width, int height, const uint8_t* rgb) {
  size_t row_bytes = static_cast<size_t>(width) * 3;
  Bytes raw;
  raw.reserve((row_bytes + 1) * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);
    const uint8_t* row = rgb + row_bytes * static_cast<size_t>(y);
    raw.insert(raw.end(), row, row + row_bytes);
  }
  return raw;
}

Bytes zlib_stored(const Bytes& raw) {
  Bytes z{0x78, 0x01};  // deflate, 32 KiB window, no dictionary
  size_t at = 0;
  // The body runs at least once, so even empty input gets its final block. A 640x480 image has 480
  // * 1921 = 922080 raw bytes: 14 full blocks and a last one of 4590.
  do {
    size_t n = std::min(kStoredBlockMax, raw.size() - at);
    bool last = at + n == raw.size();
    z.push_back(last ? 1 : 0);  // BFINAL, BTYPE 00 (stored)
    put_u16_le(z, static_cast<uint32_t>(n));
    // The length again with its bits inverted, as the format demands: 65535 is followed by 0.
    put_u16_le(z, static_cast<uint32_t>(~n & 0xFFFF));
    z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
             raw.begin() + static_cast<std::ptrdiff_t>(at + n));
    at += n;
  } while (at < raw.size());
  // Taken over the raw bytes, not the blocks, and stored high byte first, unlike the block
  // lengths.
  put_u32_be(z, adler32_of(raw));
  return z;
}

Bytes png_file(int width, int height, const uint8_t* rgb) {
  static const uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes file(kSignature, kSignature + sizeof kSignature);
  Bytes header;
  put_u32_be(header, static_cast<uint32_t>(width));
  put_u32_be(header, static_cast<uint32_t>(height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, deflate, no interlace
  put_chunk(file, "IHDR", header);
  put_chunk(file, "IDAT", zlib_stored(scanlines(width, height, rgb)));
  put_chunk(file, "IEND", {});
  return file;
}

}  // namespace

bool write_png_rgb(const std::string& path, int width, int height, const uint8_t* rgb) {
  if (width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide || !rgb) {
    return false;
  }
  Bytes file = png_file(width, height, rgb);
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
  // Closed even after a short write, so the handle is not leaked; buffered bytes may fail to reach
  // the disk only here, so the result counts too.
  bool closed = std::fclose(out) == 0;
  return written && closed;
}
