// png_writer: the rows packed two pixels a byte, handed to libpng.
#include "platform/host/shared/png_writer.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <string>
#include <vector>

#include "os/lazy_library.h"

namespace {

constexpr int kLargestSide = 8192;  // far beyond any screen we snap

// Two pixels a byte, the left one in the high nibble; an odd width leaves
// the last low nibble 0.
std::vector<uint8_t> packed_rows(int width, int height, const uint8_t* indices) {
  const size_t row_bytes = (static_cast<size_t>(width) + 1) / 2;
  std::vector<uint8_t> packed(row_bytes * static_cast<size_t>(height), 0);
  for (int y = 0; y < height; ++y) {
    const uint8_t* in = indices + static_cast<size_t>(y) * static_cast<size_t>(width);
    uint8_t* out = packed.data() + static_cast<size_t>(y) * row_bytes;
    for (int x = 0; x < width; ++x) {
      const uint8_t nibble = in[x] & 0x0F;
      out[x / 2] |= (x % 2 == 0) ? static_cast<uint8_t>(nibble << 4) : nibble;
    }
  }
  return packed;
}

// libpng reports a failure by jumping back to the setjmp here, so nothing in
// this function may need a destructor: the caller owns the rows.
// Where the bytes go: a file, or the end of a string.
void to_file(png_structp png, void* sink) { png_init_io(png, static_cast<std::FILE*>(sink)); }

void append_to_string(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}
void flush_nothing(png_structp) {}
void to_string(png_structp png, void* sink) { png_set_write_fn(png, sink, append_to_string, flush_nothing); }

bool write_with_libpng(void (*open_sink)(png_structp, void*), void* sink, int width, int height, png_bytepp rows,
                       const png_color* palette) {
  if (!png_library().usable()) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // png_jmpbuf(png), spelled out: the call goes through the lazily filled
  // table (png_calls.cpp).
  if (setjmp(*png_set_longjmp_fn(png, longjmp, sizeof(jmp_buf)))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  open_sink(png, sink);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 4, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, palette, kPngPaletteSize);
  // A line drawing in sixteen colours: unfiltered rows at the strongest
  // compression are the smallest, and cost little at this size.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, 9);
  png_set_rows(png, info, rows);
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool valid_image(int width, int height, const uint8_t* indices, const PngColour* palette) {
  return width > 0 && height > 0 && width <= kLargestSide && height <= kLargestSide && indices && palette;
}

// Packs the rows and hands them to libpng, written into the sink.
bool write_png(void (*open_sink)(png_structp, void*), void* sink, int width, int height, const uint8_t* indices,
               const PngColour palette[kPngPaletteSize]) {
  std::vector<uint8_t> packed = packed_rows(width, height, indices);
  const size_t row_bytes = (static_cast<size_t>(width) + 1) / 2;
  std::vector<png_bytep> rows(static_cast<size_t>(height));
  for (size_t y = 0; y < rows.size(); ++y) rows[y] = packed.data() + y * row_bytes;
  png_color colours[kPngPaletteSize];
  for (int i = 0; i < kPngPaletteSize; ++i) colours[i] = {palette[i].r, palette[i].g, palette[i].b};
  return write_with_libpng(open_sink, sink, width, height, rows.data(), colours);
}

}  // namespace

bool write_png_palette16(const std::string& path, int width, int height, const uint8_t* indices,
                         const PngColour palette[kPngPaletteSize]) {
  if (!valid_image(width, height, indices, palette)) return false;
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  const bool written = write_png(to_file, out, width, height, indices, palette);
  const bool closed = std::fclose(out) == 0;
  return written && closed;
}

bool encode_png_palette16(int width, int height, const uint8_t* indices, const PngColour palette[kPngPaletteSize],
                          std::string* png) {
  if (!valid_image(width, height, indices, palette) || png == nullptr) return false;
  png->clear();
  return write_png(to_string, png, width, height, indices, palette);
}
