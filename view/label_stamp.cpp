#include "view/label_stamp.h"

#include <cstring>
#include <memory>

#include "base/colour_roles.h"
#include "base/records.h"
#include "platform/vga.h"

namespace {

using ImageBuffer = std::unique_ptr<unsigned char[]>;

// Buffers take the low 16 bits of the library's size, which holds any label
// of one line of cells.
ImageBuffer image_buffer(short x2, short y2) {
  const int32_t size = gfx_image_size(0, 0, x2, y2);
  return ImageBuffer(new unsigned char[static_cast<uint16_t>(size)]);
}

}  // namespace

void draw_label(const char* text, double x, double y, int16_t colour, uint8_t centre, uint8_t raise) {
  const size_t n = std::strlen(text);
  // A text wider than the screen is cut at the screen's right edge, which
  // also keeps the image within the 16-bit buffer size.
  const short box_right = static_cast<short>(n < 80 ? 8 * n : 639);
  const short box_bottom = 16;
  ImageBuffer corner = image_buffer(box_right, box_bottom);
  ImageBuffer label = image_buffer(box_right, box_bottom);
  gfx_get_image(0, 0, box_right, box_bottom, corner.get());
  gfx_set_colour(kBackgroundColour);
  gfx_rectangle(kFigureFill, 0, 0, box_right, box_bottom);
  gfx_set_text_pos(1, 1);
  gfx_set_text_colour(colour);
  gfx_out_text(text);
  gfx_get_image(0, 0, box_right, box_bottom, label.get());
  gfx_put_image(0, 0, corner.get(), kImageOverwrite);
  const ViewFrame& v = view_frame;
  if (centre != 0) x -= (static_cast<double>(n) - 1) * 4 * v.width / v.pixels_x;
  if (raise != 0) y += 7 * v.height / v.pixels_y;
  gfx_put_image_w(x, y, label.get(), kImageOverwrite);
  corner.reset();
  label.reset();
}
