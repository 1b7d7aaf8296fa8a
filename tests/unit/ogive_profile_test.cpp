/*
 * Checks the ogive's radius at distances d from the tip, to the exact float. Each case first
 * writes a whole new job with set_ogive, because ogive_radius takes only d and reads the rest from
 * job_params.
 */
#include <gtest/gtest.h>

#include "base/records.h"
#include "machining/ogive_profile.h"
#include "tests/support/test_support.h"

namespace {

void set_ogive(float ds, float ogdiam, float oglength) {
  job_params = JobParams{};
  job_params.ds = ds;
  job_params.ogdiam = ogdiam;
  job_params.oglength = oglength;
  // The caliber and the stock radius are derived values and must agree with the dimensions set
  // above. The quotient is rounded to float once, at the store.
  job_params.ogive_caliber = static_cast<float>(static_cast<long double>(oglength) / ogdiam);
  job_params.stock_radius = ds * 0.5f;
}

struct Radius {
  float ogdiam, oglength, d, r;
};

TEST(OgiveRadius, WorkedRadiiComeOutToTheLastDigit) {
  ScratchDir dir;
  const Radius cases[] = {
      {0.75f, 1.0f, 0.0f, 2.6009298e-8f}, {0.75f, 1.0f, -0.0f, 2.6009298e-8f}, {0.75f, 1.0f, 0.05f, 0.041783642f},
      {0.75f, 1.0f, 0.1f, 0.080108784f},  {0.75f, 1.0f, 0.25f, 0.17720637f},   {0.75f, 1.0f, 0.5f, 0.29045844f},
      {0.75f, 1.0f, 0.75f, 0.35431135f},  {0.75f, 1.0f, 0.9f, 0.37170878f},    {0.75f, 1.0f, 1.0f, 0.375f},
      {0.75f, 1.0f, 1.0000001f, 0.5f},    {0.75f, 1.0f, 1.05f, 0.5f},          {1.0f, 0.5f, 0.0f, 0.0f},
      {1.0f, 0.5f, 0.1f, 0.30000001f},    {1.0f, 0.5f, 0.25f, 0.43301269f},    {1.0f, 0.5f, 0.5f, 0.5f},
      {1.0f, 0.3f, 0.0f, 0.31999999f},
  };
  // With ogdiam 1 and oglength 0.5 the nose is a half sphere: at d = 0.1 the radius is sqrt(0.25 -
  // 0.16) = 0.3.
  for (const Radius& c : cases) {
    set_ogive(1.0f, c.ogdiam, c.oglength);
    EXPECT_EQ(ogive_radius(c.d), c.r) << "ogdiam " << c.ogdiam << " oglength " << c.oglength << " d " << c.d;
  }
}

TEST(OgiveRadius, BaseIsComputedNotTakenFromTheStock) {
  ScratchDir dir;
  // The stock radius is 1 here, far from the base's 0.375, so the two cannot be confused.
  set_ogive(2.0f, 0.75f, 1.0f);
  EXPECT_EQ(ogive_radius(1.0f), 0.375f);
  EXPECT_EQ(ogive_radius(1.0000001f), 1.0f);
}

}  // namespace
