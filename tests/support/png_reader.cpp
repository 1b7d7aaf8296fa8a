/*
 * Decodes a PNG with libpng, asking it to turn whatever colour type and depth is stored into 8-bit
 * RGB rows. The size, depth and colour type are noted before those conversions are set up, so the
 * caller learns what the file held. Both public functions go through one libpng routine and differ
 * only in how they report a failure.
 */
#include "tests/support/png_reader.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>

namespace {

// libpng reports a failure by jumping back to the setjmp here, so nothing in
// this function may need a destructor; the image is filled only at the end.
bool read_with_libpng(std::FILE* in, RgbImage* image) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, in);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  const int bit_depth = png_get_bit_depth(png, info);
  const int colour_type = png_get_color_type(png, info);
  // png_error does not return: it jumps to the setjmp above, so an interlaced file ends as false.
  if (png_get_interlace_type(png, info) != PNG_INTERLACE_NONE) png_error(png, "interlaced");
  // Whatever is stored becomes 8-bit RGB.
  png_set_palette_to_rgb(png);
  png_set_expand_gray_1_2_4_to_8(png);
  png_set_gray_to_rgb(png);
  png_set_strip_16(png);
  png_set_strip_alpha(png);
  png_read_update_info(png, info);
  // Each row below gets exactly width * 3 bytes of the buffer; a longer one would run into the
  // next row or past the end.
  if (png_get_rowbytes(png, info) != width * 3) png_error(png, "not RGB after expansion");
  image->rgb.resize(static_cast<size_t>(width) * height * 3);
  for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, image->rgb.data() + y * width * 3, nullptr);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  image->width = static_cast<int>(width);
  image->height = static_cast<int>(height);
  image->bit_depth = bit_depth;
  image->colour_type = colour_type;
  return true;
}

}  // namespace

bool read_png_rgb(const std::string& path, RgbImage* image) {
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) return false;
  // A file that breaks off in the middle leaves its rows here, and the caller's image stays as it
  // was.
  RgbImage read;
  const bool ok = read_with_libpng(in, &read);
  std::fclose(in);
  if (ok) *image = std::move(read);
  return ok;
}

RgbImage load_snapshot(const std::string& path) {
  RgbImage image;
  read_png_rgb(path, &image);
  return image;
}
