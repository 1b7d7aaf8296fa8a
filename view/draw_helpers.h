// Drawing helpers: each draws one figure in the colour given and then puts
// the previous colour back, so no caller ever draws in a colour it did not
// ask for. Window forms take job units, _px forms pixels. A fill flag of 0
// draws an outline, any other value a filled figure.
#pragma once

#include <cstdint>

// The helpers the program draws with.
void print_text(const char* text, int16_t row, int16_t column, int16_t colour);
void draw_line(double x1, double y1, double x2, double y2, int16_t colour);
// Lines from each point to the next: what draw_line gives for each pair,
// with every point after the first mapped once.
void draw_polyline(const float* xs, const float* ys, int count, int16_t colour);
void draw_rect(double x1, double y1, double x2, double y2, int16_t colour, int16_t fill);
void draw_circle(double cx, double cy, double r, int16_t colour, int16_t fill);

// Part of the system's toolkit: the program itself never calls these; they
// stand beside the others for whoever extends the preview, and
// tests/unit/draw_helpers_test.cpp shows each one drawing what the library
// call it wraps draws.
//
// print_number writes the value as "%.9g " (nine significant digits and a
// blank). print_text_bg also sets the background colour and puts back the
// background, the text colour and the text position it found, in locals:
// it is the one helper that does not use saved_colour.
void print_number(float value, int16_t row, int16_t column, int16_t colour);
void print_text_bg(const char* text, int16_t row, int16_t column, int16_t colour, int16_t background);
void draw_line_px(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour);
void draw_rect_px(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour, int16_t fill);
void draw_circle_px(int16_t cx, int16_t cy, int16_t r, int16_t colour, int16_t fill);
void flood(double x, double y, int16_t colour, int16_t boundary);
void flood_px(int16_t x, int16_t y, int16_t colour, int16_t boundary);
void plot(double x, double y, int16_t colour);
void plot_px(int16_t x, int16_t y, int16_t colour);
// The arc of the circle about (cx, cy) through (xs, ys), from there to the
// ray towards (xe, ye), in the library's direction of sweep.
void draw_arc(double cx, double cy, double xs, double ys, double xe, double ye, int16_t colour);
