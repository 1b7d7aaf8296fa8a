// Label stamping. The library writes text only into character cells, so a
// label is rendered in the screen's top left corner, captured as an image,
// the corner put back as it was, and the image placed at the label's point.
#pragma once

#include <cstdint>

// Stamps text as an opaque label with its top left corner at (x, y); the
// centre flag centres it on x, the raise flag lifts it by half its height.
void draw_label(const char* text, double x, double y, int16_t colour, uint8_t centre, uint8_t raise);
