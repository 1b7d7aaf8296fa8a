// The full-size template's tiles: each shows 8 mm beyond each of its edges,
// so that neighbours share 16 mm to lay over one another, and together they
// cover the whole drawing.
#include <gtest/gtest.h>

#include <string>

#include "sheet/sheet_layout.h"
#include "sheet/template_pages.h"
#include "tests/support/test_support.h"

namespace {

TEST(TemplatePlan, NeighbouringTilesOverlapBy8MillimetresOnEachSideAndCoverTheDrawing) {
  const struct {
    const char* unit;
    double millimetres;  // one unit
    float ds, ogdiam, oglength;
  } cases[] = {{"mm", 1, 220, 200, 400}, {"in", 25.4, 8.66f, 7.87f, 15.75f}};
  ScratchDir dir;  // and the job's records reset
  const SheetLayout layout = sheet_layout(595.276, 841.89);
  for (const auto& c : cases) {
    set_job_params(c.ds, 1, 0.1f, 0.1f, c.ogdiam, c.oglength);
    TemplatePlan plan;
    std::string error;
    ASSERT_TRUE(plan_template(layout, c.unit, &plan, &error)) << c.unit << ": " << error;
    EXPECT_NEAR(plan.overlap * c.millimetres, 8, 1e-9) << c.unit;
    // A tile's drawing: the tile and a band beyond each edge, filling the area.
    EXPECT_NEAR((plan.tile_width + 2 * plan.overlap) * plan.unit_points, plan.area.width, 1e-6) << c.unit;
    EXPECT_NEAR((plan.tile_height + 2 * plan.overlap) * plan.unit_points, plan.area.height, 1e-6) << c.unit;
    EXPECT_GE(static_cast<double>(plan.columns) * plan.tile_width, plan.x_max - plan.x_min) << c.unit;
    EXPECT_GE(static_cast<double>(plan.rows) * plan.tile_height, plan.y_max - plan.y_min) << c.unit;
    EXPECT_GT(plan.columns, 1) << c.unit;
  }
}

}  // namespace
