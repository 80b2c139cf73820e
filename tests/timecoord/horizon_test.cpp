#include "library/timecoord/horizon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace nuvari {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct HorizonCase {
  const char* name;
  double platz, hah, ham, has, decd, decm, decs;
  double alt, azm;
  double tolerance;  // 0: exact
};

void PrintTo(const HorizonCase& row, std::ostream* out) { *out << row.name; }

class CalcAltAzmTest : public ::testing::TestWithParam<HorizonCase> {};

TEST_P(CalcAltAzmTest, GivesAltitudeAndAzimuth) {
  const HorizonCase& c = GetParam();
  double alt = -999, azm = -999;
  CalcAltAzm(c.platz, c.hah, c.ham, c.has, c.decd, c.decm, c.decs, alt, azm);
  if (c.tolerance == 0) {
    EXPECT_EQ(alt, c.alt);
    EXPECT_EQ(azm, c.azm);
  } else {
    EXPECT_NEAR(alt, c.alt, c.tolerance);
    EXPECT_NEAR(azm, c.azm, c.tolerance);
  }
}

// The ten-digit constants put the azimuth at 6h and 18h about 2.1e-8 off 270 and 90 degrees
// (270.00000002095766, 90.000000007594), hence 1e-7 there. On the meridian the cosine of the
// azimuth is +-1 only to rounding (1e-16), which the inverse cosine turns into about 1e-6 degrees,
// hence 1e-5 there.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Objects, CalcAltAzmTest, ::testing::Values(
    //          name                  Platz  hah ham has  decd decm DecS  Alt                 Azm                 tolerance
    HorizonCase{"Demonstration",      51.25, 12, 14, 22,  33,  0,   0,    -5.690628513205739, 3.026568643306452,  0},
    HorizonCase{"NegativeMinutesOnly", 41.4, 2,  30, 0,   -10, -30, 0,    27.68586161072794,  222.52869760289377, 0},
    HorizonCase{"SixHoursWest",       51.25, 6,  0,  0,   0,   0,   0,    0,                  270,                1e-7},
    HorizonCase{"EighteenHoursEast",  51.25, 18, 0,  0,   0,   0,   0,    0,                  90,                 1e-7},
    HorizonCase{"OneHourWest",        51.25, 1,  0,  0,   20,  0,   0,    56.602332315,       206.221449938,      1e-9},
    HorizonCase{"OneHourEast",        51.25, 23, 0,  0,   20,  0,   0,    56.602332315,       153.778550091,      1e-9},
    HorizonCase{"UpperTransitSouth",  51.25, 0,  0,  0,   20,  0,   0,    58.75,              180,                1e-5},
    HorizonCase{"UpperTransitNorth",  30,    0,  0,  0,   60,  0,   0,    60,                 0,                  1e-5},
    HorizonCase{"LowerTransitNorth",  51.25, 12, 0,  0,   60,  0,   0,    21.25,              0,                  1e-5},
    HorizonCase{"SouthernObserver",   -33.9, 0,  0,  0,   -60, 0,   0,    63.9,               180,                1e-5}),
    [](const auto& row) { return std::string(row.param.name); });
// clang-format on

// On the meridian the cosine of the azimuth is +-1 up to rounding; a hair beyond must not turn
// the azimuth into not-a-number. Near a pole the small cosine of the latitude magnifies the
// rounding to some 1e-4 degrees.
TEST(CalcAltAzmMeridian, ObjectsOnTheMeridianNeverGiveNotANumber) {
  for (double platz = -89.5; platz <= 89.5; platz += 0.5) {
    for (double dec = -89.5; dec <= 89.5; dec += 0.5) {
      for (double hours : {0.0, 12.0}) {
        // About the zenith and the nadir the azimuth is ill-defined.
        if (std::fabs(hours == 0 ? platz - dec : platz + dec) < 1) continue;
        double alt = 0, azm = 0;
        CalcAltAzm(platz, hours, 0, 0, dec, 0, 0, alt, azm);
        ASSERT_FALSE(std::isnan(azm)) << platz << " " << dec << " " << hours;
        const bool north = std::fabs(azm) < 1e-3 || std::fabs(azm - 360) < 1e-3;
        const bool south = std::fabs(azm - 180) < 1e-3;
        ASSERT_TRUE(north || south) << platz << " " << dec << " " << hours << ": " << azm;
      }
    }
  }
}

// An object at the zenith (or the nadir) has a sine of altitude of 1 up to rounding; a hair
// beyond must not turn the altitude into not-a-number. Just below 1 the inverse sine loses half
// its digits, hence 1e-5 degrees.
TEST(CalcAltAzmZenith, ObjectsAtTheZenithOrNadirHaveAnAltitudeOf90) {
  int beyond = 0;  // how many rows rounding carried past 1: the sweep must reach some
  for (double platz = -89.5; platz <= 89.5; platz += 0.25) {
    const double phi = platz * 0.01745329252;
    const double w = std::sin(phi) * std::sin(phi) + std::cos(phi) * std::cos(phi);
    if (w > 1) ++beyond;
    double alt = 0, azm = 0;
    CalcAltAzm(platz, 0, 0, 0, platz, 0, 0, alt, azm);
    ASSERT_NEAR(alt, 90, 1e-5) << platz;
    CalcAltAzm(platz, 12, 0, 0, -platz, 0, 0, alt, azm);
    ASSERT_NEAR(alt, -90, 1e-5) << platz;
  }
  EXPECT_GT(beyond, 0);
}

TEST(CalcAltAzmPole, AzimuthIsNotANumberWhileAltitudeIsComputed) {
  for (double platz : {90.0, -90.0}) {
    double alt = 0, azm = 0;
    CalcAltAzm(platz, 3, 0, 0, 40, 0, 0, alt, azm);
    EXPECT_TRUE(std::isnan(azm)) << platz;
    EXPECT_NEAR(alt, platz > 0 ? 40 : -40, 1e-6) << platz;
  }
}

TEST(CalcAltAzmNonFinite, NotANumberFlowsIntoBothResults) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  for (double bad : {kNaN, kInf, -kInf, 1e300}) {
    double alt = 0, azm = 0;
    CalcAltAzm(bad, 1, 0, 0, 20, 0, 0, alt, azm);
    EXPECT_TRUE(std::isnan(azm)) << bad;
    CalcAltAzm(51.25, bad, 0, 0, 20, 0, 0, alt, azm);
    EXPECT_TRUE(std::isnan(alt) || std::fabs(alt) <= 90.0000001) << bad;
    CalcAltAzm(51.25, 1, 0, 0, bad, 0, 0, alt, azm);
    EXPECT_TRUE(std::isnan(alt) || std::fabs(alt) <= 90.0000001) << bad;
  }
}

}  // namespace
}  // namespace nuvari
