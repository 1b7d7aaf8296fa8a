// The preview on paper: the scene of the screen (view/scene.h) and the tool
// of every pass, from the same records through the same procedures, drawn
// as vectors, on paper in the palette's colours darkened for white paper
// (a picture file: in the screen's own, on its black ground), the window
// mapped onto a box of the page as the screen maps it onto its pixels.
//
// Where the screen sets pixels the page gets paths: a pixel of the screen
// is box.width / 640 on paper (the width of every line, and the unit of the
// dotted style and of the labels' 8x16 cells). A fine job hands on a
// million tools and outline points; on paper, a point or a tool that lies
// within PagePath::kFlatness of the last one drawn would add nothing a
// printer can show, and is left out, so the page stays small.
#pragma once

#include <cairo.h>

#include "sheet/sheet_fonts.h"
#include "sheet/sheet_layout.h"

// Draws the preview of the job in job_params through view_frame (set by
// frame_view) into box. Runs the pass schedule for the tools; the rows it
// hands on are not used here.
enum class PreviewColours { kPaper, kScreen };
void draw_preview(cairo_t* cr, const SheetBox& box, const SheetFonts& fonts,
                  PreviewColours colours = PreviewColours::kPaper);
