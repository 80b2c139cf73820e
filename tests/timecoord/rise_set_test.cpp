#include "library/timecoord/rise_set_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "library/core/fields.h"
#include "library/core/numeric.h"
#include "library/core/runtime_error.h"
#include "platform/component/text.h"

namespace nuvari {
namespace {

constexpr double Deg(double degrees) { return degrees * 0.01745329252; }
constexpr double kPi = 3.141592653589793;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// 34 arc minutes, the horizon allowance of a star.
const double kStarAllowance = CalcRadians(ConvertToDecimal(0, 34, 0));

struct StatusCase {
  const char* name;
  double phi, delta, x;  // radians
  int status;
};

class RiseSetStatusTest : public ::testing::TestWithParam<StatusCase> {};

TEST_P(RiseSetStatusTest, ClassifiesThePath) {
  const StatusCase& c = GetParam();
  EXPECT_EQ(RiseSetHourAngles(c.phi, c.delta, 12, c.x).status, c.status);
}

// The boundary rows put the object on the horizon at its lowest (or highest) point, where the
// cosine of the hour angle comes out as exactly -1 (or 1): such an object still rises and sets.
constexpr double kBoundaryPhi = 0.549;
constexpr double kBoundaryDelta = 1.0217963267948966;  // pi/2 - 0.549

// clang-format off
INSTANTIATE_TEST_SUITE_P(Paths, RiseSetStatusTest, ::testing::Values(
  //          name                          phi               delta            x     status
  StatusCase{"ObserverAtNorthPole",         Deg(90),          Deg(20),         0.01, kNoGeometry},
  StatusCase{"ObserverAtSouthPole",         Deg(-90),         Deg(20),         0.01, kNoGeometry},
  StatusCase{"ObjectAtNorthPole",           Deg(40),          Deg(90),         0.01, kNoGeometry},
  StatusCase{"ObjectAtSouthPole",           Deg(40),          Deg(-90),        0.01, kNoGeometry},
  StatusCase{"Circumpolar",                 Deg(40),          Deg(60),         0.01, kNeverSets},
  StatusCase{"BelowTheHorizon",             Deg(40),          Deg(-60),        0.01, kNeverRises},
  StatusCase{"SouthernCircumpolar",         Deg(-40),         Deg(-60),        0.01, kNeverSets},
  StatusCase{"SouthernBelowTheHorizon",     Deg(-40),         Deg(60),         0.01, kNeverRises},
  StatusCase{"Equator",                     0,                Deg(80),         0.01, kRisesAndSets},
  // The allowance lifts a star that would stay just below the horizon, and keeps one that
  // would just dip below it from setting.
  StatusCase{"RisesByTheAllowance",         Deg(40),          Deg(-50.4),      kStarAllowance, kRisesAndSets},
  StatusCase{"BelowWithoutAllowance",       Deg(40),          Deg(-50.4),      0,    kNeverRises},
  StatusCase{"CircumpolarByTheAllowance",   Deg(40),          Deg(49.6),       kStarAllowance, kNeverSets},
  StatusCase{"SetsWithoutAllowance",        Deg(40),          Deg(49.6),       0,    kRisesAndSets},
  StatusCase{"GrazesNorthHorizon",          kBoundaryPhi,     kBoundaryDelta,  0,    kRisesAndSets},
  StatusCase{"GrazesSouthHorizon",          kBoundaryPhi,     -kBoundaryDelta, 0,    kRisesAndSets},
  StatusCase{"NotANumberFlowsThrough",      kNaN,             Deg(20),         0.01, kRisesAndSets}),
  [](const auto& row) { return std::string(row.param.name); });
// clang-format on

struct PathCase {
  const char* name;
  double latitude, declination, alpha;  // degrees, degrees, hours
};

class RiseSetPathTest : public ::testing::TestWithParam<PathCase> {};

// The method corrects the horizon to first order in the allowance; compared with the exact
// spherical triangle for the refracted horizon it stays within 15 s of time and 0.06 degrees of
// azimuth over these latitudes and declinations, while a correction of the wrong sign would be
// off by minutes.
TEST_P(RiseSetPathTest, AgreesWithTheExactHorizonTriangle) {
  const PathCase& c = GetParam();
  const double phi = c.latitude * kPi / 180;
  const double delta = c.declination * kPi / 180;
  const double x = kStarAllowance;
  const RiseSetGeometry g = RiseSetHourAngles(phi, delta, c.alpha, x);
  ASSERT_EQ(g.status, kRisesAndSets);

  const double cos_h0 =
      (std::sin(-x) - std::sin(phi) * std::sin(delta)) / (std::cos(phi) * std::cos(delta));
  const double h0_hours = std::acos(cos_h0) * 12 / kPi;
  const double cos_azimuth =
      (std::sin(delta) - std::sin(phi) * std::sin(-x)) / (std::cos(phi) * std::cos(-x));
  const double azimuth = std::acos(cos_azimuth);
  EXPECT_NEAR(g.Sr, std::fmod(c.alpha - h0_hours + 48, 24), 0.005);
  EXPECT_NEAR(g.Ss, std::fmod(c.alpha + h0_hours, 24), 0.005);
  EXPECT_NEAR(g.Ar, azimuth, 0.001);
  EXPECT_NEAR(g.As, 2 * kPi - azimuth, 0.001);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Positions, RiseSetPathTest, ::testing::Values(
  //        name                       latitude  declination       alpha
  PathCase{"Demonstration",            39.8,     14.233333333333,  12.366666666667},
  PathCase{"SouthernObserver",         -33.9,    -20,              4.5},
  PathCase{"HighNorthernSummer",       50,       23,               6},
  PathCase{"EquatorOnEquator",         0,        0,                0.2},
  PathCase{"SettingPastMidnight",      45,       -10,              23.5},
  PathCase{"SouthernNorthernStar",     -20,      25,               18}),
  [](const auto& row) { return std::string(row.param.name); });
// clang-format on

// Where sin(phi) / cos(delta) lies beyond +-1 it is limited, so the declination moves by the full
// allowance, as if the object stood x further north (south for a southern observer) without an
// allowance. Only an object that the allowance lifts over the horizon rises there.
TEST(RiseSetHourAnglesTest, LimitsTheHorizonSlopeBeyondTheZenith) {
  struct Row {
    double phi, delta, shift;
  };
  const Row rows[] = {{Deg(40), Deg(-50.4), kStarAllowance},
                     {Deg(-40), Deg(50.4), -kStarAllowance}};
  for (const Row& row : rows) {
    ASSERT_GT(std::fabs(std::sin(row.phi) / std::cos(row.delta)), 1);
    const RiseSetGeometry with = RiseSetHourAngles(row.phi, row.delta, 3, kStarAllowance);
    const RiseSetGeometry shifted = RiseSetHourAngles(row.phi, row.delta + row.shift, 3, 0);
    ASSERT_EQ(with.status, kRisesAndSets);
    ASSERT_EQ(shifted.status, kRisesAndSets);
    EXPECT_NEAR(with.Sr, shifted.Sr, 1e-9);
    EXPECT_NEAR(with.Ss, shifted.Ss, 1e-9);
    EXPECT_NEAR(with.Ar, shifted.Ar, 1e-12);
  }
}

// An object that touches the horizon exactly in the north or the south: rounding carries the
// cosine of the azimuth a hair past +-1, which must still give 0 or 180 degrees.
TEST(RiseSetHourAnglesTest, AzimuthOnTheMeridianIsANumber) {
  struct Row {
    double delta, azimuth_cosine;
  };
  const Row rows[] = {{kBoundaryDelta, 1}, {-kBoundaryDelta, -1}};
  for (const Row& row : rows) {
    ASSERT_GT(std::fabs(std::sin(row.delta) / std::cos(kBoundaryPhi)), 1);
    const RiseSetGeometry g = RiseSetHourAngles(kBoundaryPhi, row.delta, 6, 0);
    ASSERT_EQ(g.status, kRisesAndSets);
    EXPECT_EQ(g.Ar, CalcACS(row.azimuth_cosine));
    EXPECT_EQ(g.As, 6.283185308 - CalcACS(row.azimuth_cosine));
  }
}

}  // namespace
}  // namespace nuvari
