#include "library/sun/sunrise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "library/core/numeric.h"
#include "library/ephemeris/solar_position.h"
#include "library/face/call_inputs.h"

namespace nuvari {
namespace {

struct LocalTimeCase {
  const char* name;
  ClockTime ut;
  double Ptz;
  const char16_t* PWE;
  const char16_t* PSTD;
  ClockTime local;
};
void PrintTo(const LocalTimeCase& row, std::ostream* out) { *out << row.name; }
class LocalClockTimeTest : public ::testing::TestWithParam<LocalTimeCase> {};

TEST_P(LocalClockTimeTest, ShiftsRoundsAndCarries) {
  const LocalTimeCase& c = GetParam();
  const ClockTime t = LocalClockTime(c.ut, c.Ptz, DirectionOf(c.PWE), ZoneTimeOf(c.PSTD));
  EXPECT_EQ(t.h, c.local.h);
  EXPECT_EQ(t.m, c.local.m);
  EXPECT_EQ(t.s, c.local.s);
}

INSTANTIATE_TEST_SUITE_P(
    Times, LocalClockTimeTest,
    ::testing::Values(
        LocalTimeCase{"WestZone", {13, 23, 21.6}, 6, u"W", u"S", {7, 23, 22}},
        LocalTimeCase{"Daylight", {13, 23, 21.6}, 6, u"W", u"D", {8, 23, 22}},
        LocalTimeCase{"OnlyCapitalDIsDaylight", {13, 23, 21.6}, 6, u"W", u"d", {7, 23, 22}},
        LocalTimeCase{"EastZone", {10, 0, 0}, -2, u"E", u"S", {12, 0, 0}},
        LocalTimeCase{"OtherLetterKeepsUniversal", {13, 23, 21.6}, 6, u"w", u"S", {13, 23, 22}},
        LocalTimeCase{"NegativeHourWraps", {2, 0, 0}, 6, u"W", u"S", {20, 0, 0}},
        LocalTimeCase{"HourAboveTwentyFourWraps", {23, 0, 0}, -5, u"W", u"S", {4, 0, 0}},
        LocalTimeCase{"HalfSecondUpToEven", {13, 23, 59.5}, 6, u"W", u"S", {7, 24, 0}},
        LocalTimeCase{"HalfSecondDownToEven", {13, 23, 58.5}, 6, u"W", u"S", {7, 23, 58}},
        LocalTimeCase{"CarryIntoHour", {13, 59, 59.6}, 6, u"W", u"S", {8, 0, 0}},
        LocalTimeCase{"CarryPastMidnight", {5, 59, 59.6}, 6, u"W", u"S", {0, 0, 0}},
        // 24 after the shift passes the first wrap and falls to 0 in the last step.
        LocalTimeCase{"ExactlyTwentyFour", {4, 10, 5}, -20, u"W", u"S", {0, 10, 5}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(SunTwilightTest, DemonstrationDay) {
  const TwilightTimes t = SunTwilight({7, 23, 22}, {16, 27, 22}, CalcRadians(42.41), -23.422406);
  ASSERT_TRUE(t.ok);
  // " 5h 36m" and " 18h 13m": the times lie within those minutes.
  EXPECT_NEAR(t.morning, 5.6 + 1.0 / 120, 1.0 / 120);
  EXPECT_NEAR(t.evening, 18.2167 + 1.0 / 120, 1.0 / 120);
}

// On the equator at an equinox the Sun sinks 18 degrees in 18/15 sidereal hours; the seconds
// of the event times are not used.
TEST(SunTwilightTest, EquatorAtEquinox) {
  const TwilightTimes t = SunTwilight({6, 0, 59}, {18, 0, 59}, 0, 0);
  ASSERT_TRUE(t.ok);
  EXPECT_NEAR(t.morning, 6 - 18.0 / 15 * 0.9973, 1e-9);
  EXPECT_NEAR(t.evening, 18 + 18.0 / 15 * 0.9973, 1e-9);
}

TEST(SunTwilightTest, TimesWrapIntoTheDay) {
  const TwilightTimes t = SunTwilight({0, 30, 0}, {23, 30, 0}, 0, 0);
  ASSERT_TRUE(t.ok);
  EXPECT_NEAR(t.morning, 24.5 - 18.0 / 15 * 0.9973, 1e-9);
  EXPECT_NEAR(t.evening, 23.5 + 18.0 / 15 * 0.9973 - 24, 1e-9);
}

struct TwilightFailureCase {
  const char* name;
  double Platz, declination;
};
void PrintTo(const TwilightFailureCase& row, std::ostream* out) { *out << row.name; }
class SunTwilightFailureTest : public ::testing::TestWithParam<TwilightFailureCase> {};

TEST_P(SunTwilightFailureTest, Fails) {
  const TwilightTimes t =
      SunTwilight({7, 0, 0}, {17, 0, 0}, CalcRadians(GetParam().Platz), GetParam().declination);
  EXPECT_FALSE(t.ok);
}

INSTANTIATE_TEST_SUITE_P(Cases, SunTwilightFailureTest,
                         ::testing::Values(TwilightFailureCase{"ContinuousTwilight", 55, 23.44},
                                           TwilightFailureCase{"SouthernContinuousTwilight", -55,
                                                               -23.44},
                                           TwilightFailureCase{"MidnightSun", 80, 23.0},
                                           TwilightFailureCase{"PolarNight", 80, -23.0}),
                         [](const auto& row) { return std::string(row.param.name); });

// A second pass at the provisional event times refines the first: on the demonstration day the
// universal times are those of the local " 7h 23m 22s" and " 16h 27m 22s" shifted by 6 hours.
TEST(SunRiseSetTest, DemonstrationDay) {
  EphemerisContext context{3.141592653589793, 35786.2604167};
  const SunObserver observer{CalcRadians(42.41), -89.03 / 15, 12, 23, 1997};
  const SunRiseSetResult r = SunRiseSet(context, SolarPosition(35786.2604167), observer);
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.rise_ut.h, 13);
  EXPECT_EQ(r.rise_ut.m, 23);
  EXPECT_NEAR(r.rise_ut.s, 22, 0.5);
  EXPECT_EQ(r.set_ut.h, 22);
  EXPECT_EQ(r.set_ut.m, 27);
  EXPECT_NEAR(r.set_ut.s, 22, 0.5);
  EXPECT_NEAR(CalcDegrees(r.Ar), 121 + 40.0 / 60, 1.0 / 60);
  EXPECT_NEAR(CalcDegrees(r.As), 238 + 20.0 / 60, 1.0 / 60);
}

TEST(SunRiseSetTest, StatusOfEachCase) {
  struct Row {
    double latitude, D;
    int status;
  } rows[] = {
      {90, 35786.26, 2},    // observer at the pole
      {75, 35786.26, 1},    // December: the Sun never rises
      {75, 35966.0, -1},    // June: it never sets
      {-75, 35786.26, -1},  // southern summer
      {0, 35786.26, 0},
  };
  for (const Row& row : rows) {
    EphemerisContext context{3.141592653589793, row.D};
    const SunObserver observer{CalcRadians(row.latitude), 0, 12, 23, 1997};
    EXPECT_EQ(SunRiseSet(context, SolarPosition(row.D), observer).status, row.status)
        << row.latitude;
  }
}

}  // namespace
}  // namespace nuvari
