// The fixed part of the preview: frame, centre line, stock, end face, the
// job labels and both halves of the ogive outline, on a cleared screen.
#pragma once

void draw_scene();

// Both halves of the ogive outline alone, in white: the last part of
// draw_scene.
void draw_ogive_outline();

// For tests: false draws the outline step by step, every segment, instead of
// only the steps where a pixel changes (the same picture; true by default).
void use_outline_shortcut(bool on);
