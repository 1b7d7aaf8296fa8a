/*
 * Outlines one pass's tool; the shown test comes first, so it holds back the circle as well.
 */
#include "view/pass_tool.h"

#include "base/colour_roles.h"
#include "view/draw_helpers.h"

void draw_pass_tool(const PassTool& tool) {
  if (!tool.shown) return;
  if (tool.flat) {
    draw_rect(tool.left, tool.top, tool.right, tool.bottom, kToolColour, 0);
  } else {
    draw_circle(tool.centre_x, tool.centre_y, tool.radius, kToolColour, 0);
  }
}
