// vga_image: screen images, taken and put back.
//
// An image is a 4-byte header (width, then height, 16-bit little-endian) and
// one byte per pixel, row after row. Pixels off the screen are taken as 0 and
// put nowhere, so an image taken and put back at the same place restores the
// screen exactly, wherever the rectangle lies.
//
// A width or height must fit its 16-bit word: window corners are clamped to
// kImageLimit pixels around the screen, and a pixel rectangle of the full
// 16-bit range (65536 wide) loses its last column, keeping its top-left
// corner where a put will place it. An image whose size does not fit 32 bits cannot be
// held in any buffer: its size saturates, and taking it writes only the
// header of an empty image, which every buffer of that size can hold.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/vga_internal.h"

namespace {

using vga::kHeight;
using vga::kWidth;
using vga::state;

constexpr int kHeaderBytes = 4;
constexpr long long kMaxSide = 0xFFFF;

struct Box {
  long long left = 0;
  long long top = 0;
  long long width = 0;  // 0: no image (a point that is not a number)
  long long height = 0;
  bool too_large = false;
};

Box box_of(long long x0, long long y0, long long x1, long long y1) {
  Box b;
  b.left = std::min(x0, x1);
  b.top = std::min(y0, y1);
  b.width = std::min(std::max(x0, x1) - b.left + 1, kMaxSide);
  b.height = std::min(std::max(y0, y1) - b.top + 1, kMaxSide);
  b.too_large = kHeaderBytes + b.width * b.height > INT32_MAX;
  return b;
}

bool map_image_point(double x, double y, long long* px, long long* py) {
  short ix, iy;
  if (!gfx_window_to_pixel(x, y, &ix, &iy)) return false;
  *px = ix;
  *py = iy;
  return true;
}

Box window_box(double x1, double y1, double x2, double y2) {
  long long px1, py1, px2, py2;
  if (!map_image_point(x1, y1, &px1, &py1) || !map_image_point(x2, y2, &px2, &py2)) {
    return Box{};
  }
  return box_of(px1, py1, px2, py2);
}

int32_t size_of(const Box& b) {
  return b.too_large ? INT32_MAX : static_cast<int32_t>(kHeaderBytes + b.width * b.height);
}

void put_word(unsigned char* p, long long v) {
  p[0] = static_cast<unsigned char>(v & 0xFF);
  p[1] = static_cast<unsigned char>((v >> 8) & 0xFF);
}

long long get_word(const unsigned char* p) { return p[0] | (p[1] << 8); }

// The columns [first, last] of the box that lie on the screen, as offsets
// from its left edge; first > last when none do.
void visible_range(long long start, long long length, long long screen, long long* first, long long* last) {
  *first = std::max(0LL, -start);
  *last = std::min(length - 1, screen - 1 - start);
}

void get_image(Box b, unsigned char* buffer) {
  if (b.too_large) b.width = b.height = 0;
  put_word(buffer, b.width);
  put_word(buffer + 2, b.height);
  unsigned char* data = buffer + kHeaderBytes;
  std::memset(data, 0, static_cast<size_t>(b.width * b.height));
  long long col_first, col_last, row_first, row_last;
  visible_range(b.left, b.width, kWidth, &col_first, &col_last);
  visible_range(b.top, b.height, kHeight, &row_first, &row_last);
  vga::note_image_taken(buffer, b.left, b.top, b.width, b.height);
  if (col_first > col_last) return;
  for (long long r = row_first; r <= row_last; ++r) {
    const uint8_t* source = vga::screen + (b.top + r) * kWidth + b.left;
    std::memcpy(data + r * b.width + col_first, source + col_first, static_cast<size_t>(col_last - col_first + 1));
  }
}

void put_image(long long x, long long y, const unsigned char* buffer, short action) {
  if (action != kImageOverwrite) return;
  long long width = get_word(buffer);
  long long height = get_word(buffer + 2);
  const unsigned char* data = buffer + kHeaderBytes;
  long long col_first, col_last, row_first, row_last;
  visible_range(x, width, kWidth, &col_first, &col_last);
  visible_range(y, height, kHeight, &row_first, &row_last);
  if (col_first > col_last || row_first > row_last) return;
  for (long long r = row_first; r <= row_last; ++r) {
    uint8_t* target = vga::screen + (y + r) * kWidth + x;
    const unsigned char* source = data + r * width;
    for (long long c = col_first; c <= col_last; ++c) target[c] = source[c] & 15;
  }
  vga::note_image_put(buffer, x, y);
  vga::frame_changed();
}

}  // namespace

int32_t gfx_image_size(short x1, short y1, short x2, short y2) { return size_of(box_of(x1, y1, x2, y2)); }

int32_t gfx_image_size_w(double x1, double y1, double x2, double y2) { return size_of(window_box(x1, y1, x2, y2)); }

void gfx_get_image(short x1, short y1, short x2, short y2, unsigned char* buffer) {
  if (buffer != nullptr) get_image(box_of(x1, y1, x2, y2), buffer);
}

void gfx_get_image_w(double x1, double y1, double x2, double y2, unsigned char* buffer) {
  if (buffer != nullptr) get_image(window_box(x1, y1, x2, y2), buffer);
}

void gfx_put_image(short x, short y, const unsigned char* buffer, short action) {
  if (buffer != nullptr) put_image(x, y, buffer, action);
}

void gfx_put_image_w(double x, double y, const unsigned char* buffer, short action) {
  long long px, py;
  if (buffer != nullptr && map_image_point(x, y, &px, &py)) put_image(px, py, buffer, action);
}
