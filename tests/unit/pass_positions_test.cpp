// The pass positions as runs of equal steps against the loop itself, one
// subtraction after the other: every position and the number of passes.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

#include "machining/pass_positions.h"
#include "machining/pass_steps.h"

namespace {

// Each position is computed from the rounded one before it, so the rounding errors pile up exactly
// as in the loop. Multiplying the step by the pass number would give other values.
std::vector<float> stepped_positions(float dxd, float oglength) {
  std::vector<float> positions;
  for (float x = 0; pass_within_ogive(x, oglength); x = next_pass_x(x, dxd)) positions.push_back(x);
  return positions;
}

TEST(PassPositions, EveryPositionIsTheLoopsOwn) {
  // Floats from 16 up to 32 lie 2^(4-23) apart, so a step of 100.5 or 101.5 of these spacings
  // lands halfway between two floats and round-to-even has to decide.
  const float u19 = std::ldexp(1.0f, -19);  // the spacing from 16 to 32
  const struct {
    const char* name;
    float dxd;
    float oglength;
  } cases[] = {
      {"the example: ten passes, the last short of the base", 0.1f, 1},
      {"exact steps: seventeen passes, the last at the base", 0.0625f, 1},
      {"a step that rounds differently in every binade", 0.1f, 1000},
      {"a million passes", 1e-6f, 1},
      {"a tie from 16 on, rounding to even with an even count", 100.5f * u19, 32},
      {"a tie from 16 on, rounding to even with an odd count", 101.5f * u19, 32},
      {"subnormal positions and on into the normal ones", 3 * std::ldexp(1.0f, -140), std::ldexp(1.0f, -120)},
      {"up to the largest value, the next step infinite", std::ldexp(1.0f, 120), FLT_MAX},
      {"a step beyond the ogive: one pass", 2, 1},
      {"no length: one pass", 0.1f, 0},
      {"a negative length: none", 0.1f, -1},
  };
  for (const auto& c : cases) {
    const std::vector<float> expected = stepped_positions(c.dxd, c.oglength);
    const PassPositions positions(c.dxd, c.oglength);
    // The counts must agree before the loop asks for a position by index.
    ASSERT_EQ(positions.count(), static_cast<int64_t>(expected.size())) << c.name;
    for (size_t i = 0; i < expected.size(); i++) {
      // The comparison is exact, without a tolerance, and stops at the first wrong pass.
      ASSERT_EQ(positions.at(static_cast<int64_t>(i)), expected[i]) << c.name << ", pass " << i;
    }
  }
}

TEST(PassPositions, FirstPassWhereATestHolds) {
  // Positions run downward from 0: 0, -0.1, -0.2, -0.3. The first below -0.25 is therefore index
  // 3, and a test that holds nowhere gives the count, 10.
  const PassPositions positions(0.1f, 1);
  EXPECT_EQ(positions.first_pass_where([](float x) { return x < -0.25f; }), 3);
  EXPECT_EQ(positions.first_pass_where([](float x) { return x <= 0; }), 0);
  EXPECT_EQ(positions.first_pass_where([](float x) { return x < -1; }), 10);  // none
}

}  // namespace
