// The fixed part of the preview: frame, centre line, stock, end face, the
// job labels and both halves of the ogive outline, on a cleared screen.
#pragma once

void draw_scene();
