#include "library/moon/lunar_position.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "library/core/numeric.h"
#include "tests/support/row_name.h"

namespace nuvari {
namespace {

constexpr double kFullTurn = 6.283185308;

struct PositionCase {
  const char* name;
  double d;
  double lambda_degrees, beta_degrees, parallax_degrees, distance_km;
  // Tolerances: the worked instant is stated to the printed digits; the published ephemeris
  // differs from this short theory by its truncation (about 10" in longitude).
  double lambda_tolerance, beta_tolerance, parallax_tolerance, distance_tolerance;
};

void PrintTo(const PositionCase& row, std::ostream* out) { *out << row.name; }

class MoonPositionTest : public ::testing::TestWithParam<PositionCase> {};

TEST_P(MoonPositionTest, GivesTheMoonsPlace) {
  const PositionCase& c = GetParam();
  const MoonPositionResult moon = MoonPosition(c.d);
  EXPECT_NEAR(CalcDegrees(moon.lambda), c.lambda_degrees, c.lambda_tolerance);
  EXPECT_NEAR(CalcDegrees(moon.beta), c.beta_degrees, c.beta_tolerance);
  EXPECT_NEAR(CalcDegrees(moon.parallax), c.parallax_degrees, c.parallax_tolerance);
  EXPECT_NEAR(MoonDistance(moon.parallax), c.distance_km, c.distance_tolerance);
}

INSTANTIATE_TEST_SUITE_P(Instants, MoonPositionTest,
                         ::testing::Values(
                             // 1997 December 23, 18:15 Greenwich time.
                             PositionCase{"December1997", 35786.260417, 202.04, 3.157, 0.9087,
                                          402191, 0.005, 0.0005, 0.00005, 0.5},
                             // 1992 April 12, 0 h: a published ephemeris of a fuller theory.
                             PositionCase{"April1992", 33704.5, 133.162655, -3.229126, 0.991990,
                                          368409.7, 0.003, 0.0015, 0.0001, 20}),
                         testing_support::RowName());

TEST(MoonDistanceTest, WholeKilometresAndDiameterAtTheWorkedInstant) {
  const double distance = MoonDistance(MoonPosition(35786.260417).parallax);
  EXPECT_EQ(Int(distance), 402190);
  // 0.5181 degrees at 384401 km, inversely with the distance.
  EXPECT_NEAR(MoonApparentDiameter(distance), 0.5181 * 384401 / 402190.75, 1e-6);
  EXPECT_DOUBLE_EQ(MoonApparentDiameter(384401), 0.5181);
}

// Over six centuries either side of 1900 the longitude stays within one turn, the latitude
// within the inclination of the orbit (5.3 degrees at most) and the parallax between its
// apogee and perigee values (0.899 and 1.025 degrees).
TEST(MoonPositionRangeTest, StaysInItsRangesFrom1300To2500) {
  for (double d = -220000; d <= 220000; d += 3.7) {
    const MoonPositionResult moon = MoonPosition(d);
    ASSERT_GE(moon.lambda, 0) << "d = " << d;
    ASSERT_LE(moon.lambda, kFullTurn) << "d = " << d;
    ASSERT_LT(std::fabs(CalcDegrees(moon.beta)), 5.32) << "d = " << d;
    ASSERT_GT(CalcDegrees(moon.parallax), 0.895) << "d = " << d;
    ASSERT_LT(CalcDegrees(moon.parallax), 1.03) << "d = " << d;
  }
}

struct HostileCase {
  const char* name;
  double d;
};

void PrintTo(const HostileCase& row, std::ostream* out) { *out << row.name; }

class MoonPositionHostileTest : public ::testing::TestWithParam<HostileCase> {};

// Absurd day numbers end (no endless reduction) and give either not-a-number or a longitude
// within one turn.
TEST_P(MoonPositionHostileTest, EndsWithALongitudeInRangeOrNotANumber) {
  const MoonPositionResult moon = MoonPosition(GetParam().d);
  if (!std::isnan(moon.lambda)) {
    EXPECT_GE(moon.lambda, 0);
    EXPECT_LE(moon.lambda, kFullTurn);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, MoonPositionHostileTest,
    ::testing::Values(HostileCase{"NaN", std::numeric_limits<double>::quiet_NaN()},
                      HostileCase{"PlusInfinity", std::numeric_limits<double>::infinity()},
                      HostileCase{"MinusInfinity", -std::numeric_limits<double>::infinity()},
                      HostileCase{"Huge", 1e300}, HostileCase{"HugeNegative", -1e300},
                      HostileCase{"FiniteHugeLongitude", 1e150},
                      HostileCase{"FiniteHugeNegativeLongitude", -1e150},
                      HostileCase{"Large", 1e20}, HostileCase{"Max", 1.7976931348623157e308},
                      HostileCase{"Denormal", 4.9e-324}),
    testing_support::RowName());

}  // namespace
}  // namespace nuvari
