// window_paint: the 640x480 screen painted into a window's own pixels.
//
// The window shows the screen without any graphics driver: the host paints
// 32-bit pixels straight into the window's surface, every screen pixel a
// square of scale x scale at the layout's place, clipped to the window, and
// the bars around the picture black. Kept apart from the window so that the
// pixels can be checked without a display.
#pragma once

#include <cstdint>

#include "platform/host/desktop/window_layout.h"

// A window's pixels: rows of `width` 32-bit pixels, `pitch` bytes apart.
struct PixelTarget {
  uint8_t* pixels = nullptr;
  int pitch = 0;
  int width = 0;
  int height = 0;
};

// The part of the window that the picture covers, clipped to the window
// (empty when nothing of it is visible).
struct PaintedArea {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// Paints `screen` (640x480 palette indices; only the low four bits count)
// with `colours` (16 pixels in the target's format) at `layout`. With
// `bars` the rest of the window is painted `black` too; without, it is left
// as it is (it still holds the bars of an earlier paint at the same size).
PaintedArea paint_screen(const uint8_t* screen, const uint32_t* colours, const ScreenLayout& layout, bool bars,
                         uint32_t black, const PixelTarget& target);
