// The 8x16 bitmap font of the graphics library, one glyph per CP437 code.
//
// Row 0 is the top of the cell; in each row byte the most significant bit is
// the leftmost pixel. The array is generated at build time from the PSF font
// beside this file (see embed_font.cmake).
#pragma once

extern const unsigned char kFont8x16[256][16];
