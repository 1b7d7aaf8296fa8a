// The fixed part of the preview: frame, centre line, stock, end face, the
// job labels and both halves of the ogive outline, on a cleared screen.
//
// The scene is told once, figure by figure, to a sink: the screen's sink
// draws through the graphics library (draw_scene), the shop sheet's draws
// vectors onto paper (sheet/preview_sink.h). Both get the same figures in
// the same order from the same records, so paper and screen show one
// picture.
#pragma once

#include <cstdint>

// What the scene is drawn with. Coordinates are window units (view_frame),
// colours palette indices; every figure is an outline. Each procedure gets
// the sink's context.
struct SceneSink {
  void (*clear)(void* context);                      // the whole picture in the background colour
  void (*line_style)(void* context, uint16_t mask);  // for the figures that follow: 16 pixels, bit 15 first
  void (*rect)(void* context, double x1, double y1, double x2, double y2, int16_t colour);
  void (*line)(void* context, double x1, double y1, double x2, double y2, int16_t colour);
  // Lines from each point to the next.
  void (*polyline)(void* context, const float* xs, const float* ys, int count, int16_t colour);
  // An opaque label with its top left corner at (x, y); the centre flag
  // centres it on x, the raise flag lifts it by half its height.
  void (*label)(void* context, const char* text, double x, double y, int16_t colour, uint8_t centre, uint8_t raise);
  void* context = nullptr;
  // The figures end as the screen's 640x480 pixels: the outline may then
  // skip the steps that change no pixel. A finer drawing (paper) is told
  // every step.
  bool screen_pixels = false;
};

// The scene through the sink; the labels are formatted in readout_buffer.
void trace_scene(const SceneSink& sink);

// Both halves of the ogive outline alone, in white, through the sink: the
// last part of trace_scene.
void trace_ogive_outline(const SceneSink& sink);

// The scene and the outline on the screen.
void draw_scene();
void draw_ogive_outline();

// For tests: false draws the outline step by step, every segment, instead of
// only the steps where a pixel changes (the same picture; true by default).
void use_outline_shortcut(bool on);
