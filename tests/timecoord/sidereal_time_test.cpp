/*
 * Pins the conversion between universal and sidereal time, and the hour angle derived from it, to
 * exact expected values. Two tables drive the parameterised tests; separate tests cover non-finite
 * numbers, unreadable texts and the clock. The tables lean on each other: 2h on December 22
 * becomes sidereal 8.0447 h in the first, and the first observer of the second starts from that
 * same hour. The clock source is state that outlives a call, so the test that sets it must also
 * clear it.
 */
#include "library/timecoord/sidereal_time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "library/core/fields.h"
#include "library/core/runtime_error.h"
#include "library/face/method_calls.h"

namespace nuvari {
namespace {

// No expected output is negative, so an output still holding this value after a call was never
// written.
constexpr double kUnset = -99;

struct GtimeCase {
  const char* name;
  double tim;
  std::int16_t yr, mn;
  // Only exactly 1 converts universal to sidereal time; 0, -1 and even 1.0000001 convert back.
  double dy, sw2;
  double gtm;
  double hs, ms, ss;  // kUnset: not written
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the row
// type; a failure then shows the row's name.
void PrintTo(const GtimeCase& row, std::ostream* out) { *out << row.name; }

class GtimeTest : public ::testing::TestWithParam<GtimeCase> {};

TEST_P(GtimeTest, ConvertsTheTime) {
  const GtimeCase& c = GetParam();
  std::int16_t yr = c.yr;
  std::int16_t mn = c.mn;
  double dy = c.dy;
  double gtm = kUnset, hs = kUnset, ms = kUnset, ss = kUnset;
  Gtime(c.tim, yr, mn, dy, gtm, c.sw2, hs, ms, ss);
  // Compared without tolerance, so a reordered sum that changes the last bits fails. The day wrap
  // shows in PassesTwentyFour: 23.5 * 1.002737908 + 6.10493 = 29.66927, less 24 is 5.66927.
  EXPECT_EQ(gtm, c.gtm);
  EXPECT_EQ(hs, c.hs);
  EXPECT_EQ(ms, c.ms);
  // Seconds are expected in tenths: 11.9281214 h is 11 h 55.68729 m, and 0.68729 m is 41.237 s,
  // giving 41.2.
  EXPECT_EQ(ss, c.ss);
}

constexpr double U = kUnset;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Times, GtimeTest, ::testing::Values(
    //        name                   tim    yr    mn  dy  sw2        gtm                  hs  ms  ss
    GtimeCase{"MidnightDec23",       0,     1997, 12, 23, 1,         6.10493025682463,    U,  U,  U},
    GtimeCase{"MidnightDec22",       0,     1997, 12, 22, 1,         6.03922045682463,    U,  U,  U},
    GtimeCase{"AfternoonDec23",      12.25, 1997, 12, 23, 1,         18.38846962982463,   U,  U,  U},
    GtimeCase{"TwoHoursDec22",       2,     1997, 12, 22, 1,         8.04469627282463,    U,  U,  U},
    GtimeCase{"PassesTwentyFour",    23.5,  1997, 12, 23, 1,         5.669271094824634,   U,  U,  U},
    GtimeCase{"BackToTwoHours",      8.04469627282463, 1997, 12, 22, -1, 2.0000000000551252, 2, 0, 0},
    GtimeCase{"SiderealEighteen",    18,    1997, 12, 22, -1,        11.928121444377505,  11, 55, 41.2},
    GtimeCase{"AlmostOneIsBack",     18,    1997, 12, 22, 1.0000001, 11.928121444377505,  11, 55, 41.2},
    GtimeCase{"ZeroIsBack",          18,    1997, 12, 22, 0,         11.928121444377505,  11, 55, 41.2}),
    [](const auto& row) { return std::string(row.param.name); });
// clang-format on

TEST(GtimeNonFinite, NotANumberFlowsThroughBothWays) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  for (double tim : {kNaN, kInf, -kInf}) {
    for (double sw2 : {1.0, -1.0, kNaN}) {
      // Zero is finite, so a result that was never written fails the check below as well.
      double gtm = 0, hs = 0, ms = 0, ss = 0;
      Gtime(tim, 1997, 12, 22, gtm, sw2, hs, ms, ss);
      // Either a NaN or an infinity passes here, since only finiteness is ruled out.
      EXPECT_FALSE(std::isfinite(gtm)) << tim << " " << sw2;
    }
  }
  double gtm = 0, hs = 0, ms = 0, ss = 0;
  Gtime(0, 1997, 12, kNaN, gtm, 1, hs, ms, ss);
  EXPECT_TRUE(std::isnan(gtm));
}

struct HourAngleCase {
  const char* name;
  const char16_t* pdate;
  const char16_t* ptime;
  const char16_t* pstd;
  const char16_t* pwe;
  // Longitude is in degrees without a sign, its side coming from pwe; a positive ptz is added to
  // the local hour.
  double lng, ptz, ra_h, ra_m, ra_s;
  double hah, ham, has;
};

void PrintTo(const HourAngleCase& row, std::ostream* out) { *out << row.name; }

class CalcHourAngleTest : public ::testing::TestWithParam<HourAngleCase> {};

TEST_P(CalcHourAngleTest, GivesTheHourAngle) {
  const HourAngleCase& c = GetParam();
  double hah = kUnset, ham = kUnset, has = kUnset;
  // DaylightWest traced: sidereal 8.0447 h less 89 / 15 = 5.9333 h is 2.1114 h local; less the
  // right ascension of 12.25 h it is -10.1386 h, and a day more gives 13.8614 h, or 13 h 51 m 40.9
  // s.
  CalcHourAngleCall(c.pdate, c.ptime, c.pstd, c.pwe, u"N", c.lng, c.ptz, c.ra_h, c.ra_m, c.ra_s,
                    hah, ham, has);
  EXPECT_EQ(hah, c.hah);
  EXPECT_EQ(ham, c.ham);
  EXPECT_EQ(has, c.has);
}

// Greenwich hours for "22:00" at Ptz 5: 2 with daylight time, 3 with standard time; the date
// stays December 22 however the hour wraps.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Observers, CalcHourAngleTest, ::testing::Values(
    //            name               Pdate          Ptime     PSTD   PWE    Lng  Ptz  RA h  m   s    hah ham has
    HourAngleCase{"DaylightWest",    u"12/22/1997", u"22:00", u"D",  u"W",  89,  5,   12,  15, 0,   13, 51, 40.9},
    HourAngleCase{"StandardWest",    u"12/22/1997", u"22:00", u"S",  u"W",  89,  5,   12,  15, 0,   14, 51, 50.8},
    HourAngleCase{"DaylightEast",    u"12/22/1997", u"22:00", u"D",  u"E",  89,  5,   12,  15, 0,   1,  43, 40.9},
    HourAngleCase{"LowerCaseWIsEast", u"12/22/1997", u"22:00", u"D", u"w",  89,  5,   12,  15, 0,   1,  43, 40.9},
    HourAngleCase{"LowerCaseSIsDaylight", u"12/22/1997", u"22:00", u"s", u"W", 89, 5, 12,  15, 0,   13, 51, 40.9},
    // Ptz -2 ignores daylight time: "04:00" - 2 is 2h, the Greenwich hour of the first row.
    HourAngleCase{"EastZoneNoDaylight", u"12/22/1997", u"04:00", u"D", u"W", 89, -2,  12,  15, 0,   13, 51, 40.9},
    // "01:00" - 3 wraps to 22h on the same local date: GST 4.0994544328 h, LST 22.166121 h.
    HourAngleCase{"EastZoneWrapsBack", u"12/22/1997", u"01:00", u"S", u"W", 89, -3, 12,  15, 0,   9,  54, 58}),
    [](const auto& row) { return std::string(row.param.name); });
// clang-format on

TEST(CalcHourAngleBadInput, FailsBeforeWritingAnything) {
  // Each row spoils one text and keeps the other readable. Fields sit at fixed places, so the
  // short year makes the last four characters "2/97", which is no number.
  struct Row {
    const char* name;
    const char16_t* pdate;
    const char16_t* ptime;
    ErrorKind kind;
  };
  // clang-format off
  const Row rows[] = {
      {"OneDigitMonth", u"1/5/1997",   u"22:00", ErrorKind::kTypeMismatch},
      {"TwoDigitYear",  u"12/22/97",   u"22:00", ErrorKind::kTypeMismatch},
      {"EmptyTime",     u"12/22/1997", u"",      ErrorKind::kTypeMismatch},
      {"LetterMinute",  u"12/22/1997", u"22:0a", ErrorKind::kTypeMismatch},
      {"Exponent",      u"1e/22/1997", u"22:00", ErrorKind::kTypeMismatch},
  };
  // clang-format on
  for (const Row& row : rows) {
    double hah = kUnset, ham = kUnset, has = kUnset;
    try {
      CalcHourAngleCall(row.pdate, row.ptime, u"D", u"W", u"N", 89, 5, 12, 15, 0, hah, ham, has);
      // Does not end the test, so the remaining rows still run.
      ADD_FAILURE() << row.name << ": no failure";
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.kind(), row.kind) << row.name;
    }
    EXPECT_EQ(hah, kUnset) << row.name;
    EXPECT_EQ(ham, kUnset) << row.name;
    EXPECT_EQ(has, kUnset) << row.name;
  }
}

// The same date and time as the texts of the DaylightWest row, so the clock route must reproduce
// that row's result.
ClockReading DecemberEvening() { return ClockReading{12, 22, 1997, 22, 0}; }

TEST(CalcHourAngleClock, ExactlyYReadsTheClockInsteadOfTheTexts) {
  SetClockSource(&DecemberEvening);
  double hah = kUnset, ham = kUnset, has = kUnset;
  // Reading either text would raise a type mismatch, as the empty time does above, so a normal
  // return shows they were skipped.
  CalcHourAngleCall(u"garbage", u"", u"D", u"W", u"Y", 89, 5, 12, 15, 0, hah, ham, has);
  SetClockSource(nullptr);
  EXPECT_EQ(hah, 13);
  EXPECT_EQ(ham, 51);
  EXPECT_EQ(has, 40.9);
}

TEST(CalcHourAngleNonFinite, NotANumberFlowsIntoTheHourAngle) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  // 1e300 is finite but so large that adding or subtracting 24 leaves it unchanged; the call must
  // still return.
  for (double bad : {kNaN, kInf, -kInf, 1e300}) {
    double hah = kUnset, ham = kUnset, has = kUnset;
    CalcHourAngleCall(u"12/22/1997", u"22:00", u"D", u"W", u"N", bad, 5, 12, 15, 0, hah, ham, has);
    // Checks only that the call finished and wrote a value, whatever it is; a NaN passes too, as
    // it differs from every number.
    EXPECT_NE(hah, kUnset) << bad;
    // Without this reset the value from the previous call would satisfy the next check.
    hah = kUnset;
    CalcHourAngleCall(u"12/22/1997", u"22:00", u"D", u"W", u"N", 89, bad, 12, 15, 0, hah, ham, has);
    EXPECT_NE(hah, kUnset) << bad;
    hah = kUnset;
    CalcHourAngleCall(u"12/22/1997", u"22:00", u"D", u"W", u"N", 89, 5, bad, 15, 0, hah, ham, has);
    EXPECT_NE(hah, kUnset) << bad;
  }
}

}  // namespace
}  // namespace nuvari
