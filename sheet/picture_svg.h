// The preview as an SVG file (ogive --picture NAME.svg): the scene and the
// tool of every pass as vectors, drawn by the shop sheet's own preview
// (sheet/preview_sink.h) from the records a run has left, on a page of
// 640 by 480 points, one point a pixel of the screen.
#pragma once

#include <string>

// After a run that ended normally (job_params and view_frame set). Returns
// 0, or 1 with the reason on standard error when the file could not be
// made or written.
int write_picture_svg(const std::string& file);
