// The lunar theory in numbers: what CalcMoon returns for the demonstration call, and the
// longitude it leaves when the instant cannot be formed.
#include <gtest/gtest.h>

#include "library/core/runtime_error.h"
#include "library/moon/lunar_ephemeris.h"

namespace nuvari {
namespace {

constexpr double kPi = 3.141592653589793;
const LocalInstant kDemonstration{12, 23, 1997, 12, 15};  // local, zone 6 west

TEST(MoonEphemerisTest, DemonstrationCallInNumbers) {
  double Lng = 89.03;
  const MoonEphemeris m = CalcMoon(kPi, kDemonstration, Lng, 6, 42.41, Direction::kWest);
  EXPECT_EQ(Lng, -89.03);
  // Half a unit of the last field of "13h26m15s", "-05°39'14\"", " 0° 54' 31\"".
  EXPECT_NEAR(m.ra, 13 + 26 / 60.0 + 15 / 3600.0, 0.5 / 3600);
  EXPECT_NEAR(m.declination, -(5 + 39 / 60.0 + 14 / 3600.0), 0.5 / 3600);
  EXPECT_NEAR(m.parallax, 54 / 60.0 + 31 / 3600.0, 0.5 / 3600);
  EXPECT_EQ(m.distance, 402190);
  EXPECT_EQ(m.phase, 32.977);
  ASSERT_EQ(m.status, kRisesAndSets);
  EXPECT_EQ(m.rise_hours, 7);
  EXPECT_EQ(m.rise_minutes, 9);
  EXPECT_EQ(m.set_hours, 18);
  EXPECT_EQ(m.set_minutes, 53);
  // The azimuth texts drop the seconds: " 95° 26'" and " 262° 6'".
  EXPECT_GE(m.rise_azimuth, 95 + 26 / 60.0);
  EXPECT_LT(m.rise_azimuth, 95 + 27 / 60.0);
  EXPECT_GE(m.set_azimuth, 262 + 6 / 60.0);
  EXPECT_LT(m.set_azimuth, 262 + 7 / 60.0);
  EXPECT_FALSE(m.no_rise);
  EXPECT_FALSE(m.no_set);
}

// The Greenwich instant is formed before the longitude is negated: a date whose year does not
// fit an int16 fails with the caller's longitude as it was.
TEST(MoonEphemerisTest, FailureBeforeTheLongitudeLeavesItAsPassed) {
  double Lng = 89.03;
  EXPECT_THROW(CalcMoon(kPi, {12, 31, 32767, 23, 0}, Lng, 6, 42.41, Direction::kWest),
               RuntimeError);
  EXPECT_EQ(Lng, 89.03);
}

}  // namespace
}  // namespace nuvari
