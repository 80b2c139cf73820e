/*
 * Exercises the conversion of a local date and time to Greenwich through ConvertToGMTCall, which
 * hands back its results in reference arguments. Tables of rows drive the ordinary conversions and
 * the malformed texts, and each row's outputs start from marker values so that a result left
 * unwritten can be told from one written. Tests that need the system clock replace it with a fixed
 * reading through a fixture, which takes it out again afterwards. The last tests cover overlong
 * years and zones that are infinite, not a number or longer than a day.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "library/core/fields.h"
#include "library/core/runtime_error.h"
#include "library/face/method_calls.h"

namespace nuvari {
namespace {

// One call and its seven expected results. The zone is added to the local time, so it counts hours
// west of Greenwich: 22:00 with 5 makes 27, which wraps to hour 3 with nd set.
struct GmtCase {
  const char* name;
  const char16_t* pdate;
  const char16_t* ptime;
  double ptz;
  // Only kTrue puts the day first in pdate: the row that passes 1 still has 12/22/1997 read as 22
  // December.
  Bool16 edate;
  // The day carries the Greenwich time as its fraction, so 3:30 on the 23rd is 23 + 3.5 / 24 =
  // 23.145833333333332.
  double hour, minute, month, day, year;
  Bool16 nd, pd;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in failure messages
// instead of its raw bytes.
void PrintTo(const GmtCase& row, std::ostream* out) { *out << row.name; }

class ConvertToGMTTest : public ::testing::TestWithParam<GmtCase> {};

TEST_P(ConvertToGMTTest, GivesTheGreenwichDateAndTime) {
  const GmtCase& c = GetParam();
  double hour = -1, minute = -1, month = -1, day = -1, year = -1;
  // 5 is no expected flag value, so a flag the call left alone fails the comparisons below.
  Bool16 nd = 5, pd = 5;
  ConvertToGMTCall(u"N", c.pdate, c.ptime, c.ptz, c.edate, hour, minute, month, day, year, nd, pd);
  // These comparisons are exact, with no tolerance. Expected days written as expressions, such as
  // 3 + (5.0 / 60 + 9) / 24, therefore depend on their order of operations as well as their value.
  EXPECT_EQ(hour, c.hour);
  EXPECT_EQ(minute, c.minute);
  EXPECT_EQ(month, c.month);
  EXPECT_EQ(day, c.day);
  EXPECT_EQ(year, c.year);
  EXPECT_EQ(nd, c.nd);
  EXPECT_EQ(pd, c.pd);
}

// Short names keep the flag columns of the table below aligned.
constexpr Bool16 T = kTrue;
constexpr Bool16 F = kFalse;

// clang-format off
INSTANTIATE_TEST_SUITE_P(LocalTimes, ConvertToGMTTest, ::testing::Values(
    //      name                  Pdate          Ptime     Ptz   edate  hour  min  month day                  year  nd pd
    GmtCase{"WestIntoNextDay",    u"12/22/1997", u"22:00", 5,    F,     3,    0,   12,   23.125,              1997, T, F},
    GmtCase{"DayFirst",           u"22/12/1997", u"22:00", 5,    T,     3,    0,   12,   23.125,              1997, T, F},
    GmtCase{"EdateOneIsMonthFirst", u"12/22/1997", u"22:00", 5,  1,     3,    0,   12,   23.125,              1997, T, F},
    GmtCase{"EastSameDay",        u"12/22/1997", u"22:00", -5,   F,     17,   0,   12,   22.708333333333332,  1997, F, F},
    GmtCase{"IntoNextYear",       u"12/31/1997", u"23:30", 1,    F,     0,    30,  1,    1.0208333333333333,  1998, T, F},
    GmtCase{"IntoYearBefore",     u"01/01/1998", u"00:30", -1,   F,     23,   30,  12,   31.979166666666668,  1997, F, T},
    GmtCase{"BackToLeapDay",      u"03/01/1996", u"02:00", -3,   F,     23,   0,   2,    29.958333333333332,  1996, F, T},
    GmtCase{"DemonstrationTime",  u"12/23/1997", u"12:15", 6,    F,     18,   15,  12,   23.760416666666668,  1997, F, F},
    GmtCase{"HalfHourZone",       u"12/22/1997", u"22:00", 5.5,  F,     3,    30,  12,   23.145833333333332,  1997, T, F},
    GmtCase{"ZeroZone",           u"12/22/1997", u"18:00", 0,    F,     18,   0,   12,   22.75,               1997, F, F},
    GmtCase{"NextDayInTheGap",    u"10/04/1582", u"23:00", 2,    F,     1,    0,   10,   15 + 1.0 / 24,       1582, T, F},
    GmtCase{"DayPastMonthEnd",    u"12/40/1997", u"23:00", 2,    F,     1,    0,   1,    10 + 1.0 / 24,       1998, T, F},
    GmtCase{"BlanksAndPoint",     u" 2/ 3/1997", u" 9:5.", 0,    F,     9,    5,   2,    3 + (5.0 / 60 + 9) / 24, 1997, F, F}),
    [](const auto& row) { return std::string(row.param.name); });
// clang-format on

ClockReading FixedClock() { return ClockReading{12, 31, 1997, 23, 30}; }

// The clock source outlives a single call, so it is set before each test and reset after it;
// otherwise the fixed reading would carry over into later tests.
class ClockFixture : public ::testing::Test {
 protected:
  void SetUp() override { SetClockSource(&FixedClock); }
  void TearDown() override { SetClockSource(nullptr); }
};

TEST_F(ClockFixture, SystemClockIgnoresTheTextsAndEdate) {
  double hour = -1, minute = -1, month = -1, day = -1, year = -1;
  Bool16 nd = 5, pd = 5;
  // Neither text could be parsed, so success shows they were not read. The fixed 23:30 on 31
  // December plus one hour gives 0:30 on 1 January 1998.
  ConvertToGMTCall(u"Y", u"not a date", u"", 1, kTrue, hour, minute, month, day, year, nd, pd);
  EXPECT_EQ(hour, 0);
  EXPECT_EQ(minute, 30);
  EXPECT_EQ(month, 1);
  EXPECT_EQ(day, 1.0208333333333333);
  EXPECT_EQ(year, 1998);
  EXPECT_EQ(nd, kTrue);
  EXPECT_EQ(pd, kFalse);
}

TEST_F(ClockFixture, OnlyExactlyYSelectsTheClock) {
  for (std::u16string_view flag : {u"y", u"Yes", u"", u" Y"}) {
    double hour = -1, minute = -1, month = -1, day = -1, year = -1;
    Bool16 nd = 5, pd = 5;
    // The texts name June 2001 while the fixed clock says December 1997, so the month and year
    // show which source was used. Zone 0 leaves the hour as written.
    ConvertToGMTCall(flag, u"06/15/2001", u"10:20", 0, kFalse, hour, minute, month, day, year, nd,
                     pd);
    EXPECT_EQ(month, 6);
    EXPECT_EQ(year, 2001);
    EXPECT_EQ(hour, 10);
  }
}

// A bad field fails with a type mismatch; the fields read before it and the cleared flags stay.
struct BadFieldCase {
  const char* name;
  const char16_t* pdate;
  const char16_t* ptime;
  Bool16 edate;
  // These flags follow the reading order: month, day, year, hour, minute. The month comes first
  // even when the day leads the text, so 22/1x/1997 leaves the valid day unwritten.
  bool month_written, day_written, year_written, hour_written;
};

void PrintTo(const BadFieldCase& row, std::ostream* out) { *out << row.name; }

class ConvertToGMTBadField : public ::testing::TestWithParam<BadFieldCase> {};

TEST_P(ConvertToGMTBadField, IsATypeMismatchAfterTheFieldsBefore) {
  const BadFieldCase& c = GetParam();
  double hour = -1, minute = -1, month = -1, day = -1, year = -1;
  Bool16 nd = 5, pd = 5;
  try {
    ConvertToGMTCall(u"N", c.pdate, c.ptime, 5, c.edate, hour, minute, month, day, year, nd, pd);
    FAIL() << "no failure";
  } catch (const RuntimeError& e) {
    // An exception of another type is not caught here and fails the test by escaping it.
    EXPECT_EQ(e.kind(), ErrorKind::kTypeMismatch);
  }
  // The flags started at 5, so kFalse here means they were cleared before the bad field was
  // reached.
  EXPECT_EQ(nd, kFalse);
  EXPECT_EQ(pd, kFalse);
  EXPECT_EQ(month != -1, c.month_written);
  EXPECT_EQ(day != -1, c.day_written);
  EXPECT_EQ(year != -1, c.year_written);
  EXPECT_EQ(hour != -1, c.hour_written);
  // The minute is the last field read, so no row gets as far as writing it.
  EXPECT_EQ(minute, -1);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Fields, ConvertToGMTBadField, ::testing::Values(
    //           name               Pdate           Ptime      edate   month  day    year   hour
    BadFieldCase{"OneDigitMonth",   u"1/5/1997",    u"22:00",  kFalse, false, false, false, false},
    BadFieldCase{"BadDay",          u"12/2x/1997",  u"22:00",  kFalse, true,  false, false, false},
    BadFieldCase{"BadMonthDayFirst", u"22/1x/1997", u"22:00",  kTrue,  false, false, false, false},
    BadFieldCase{"TwoDigitYear",    u"12/23/97",    u"22:00",  kFalse, true,  true,  false, false},
    BadFieldCase{"EmptyDate",       u"",            u"22:00",  kFalse, false, false, false, false},
    BadFieldCase{"EmptyTime",       u"12/22/1997",  u"",       kFalse, true,  true,  true,  false},
    BadFieldCase{"NoMinute",        u"12/22/1997",  u"22",     kFalse, true,  true,  true,  true},
    BadFieldCase{"TabInHour",       u"12/22/1997",  u"\t2:00", kFalse, true,  true,  true,  false}),
    [](const auto& row) { return std::string(row.param.name); });
// clang-format on

TEST(ConvertToGMTLongYear, OnlyTheLastFourCharactersAreTheYear) {
  double hour, minute, month, day, year;
  Bool16 nd, pd;
  // The last four characters of 99999 are 9999. With only two year digits, as in 12/23/97, the
  // same four would take in a slash and fail.
  ConvertToGMTCall(u"N", u"12/22/99999", u"22:00", 5, kFalse, hour, minute, month, day, year, nd,
                   pd);
  EXPECT_EQ(year, 9999);
  EXPECT_EQ(day, 23.125);
}

// The hour wraps at most once, so zones that are not numbers or absurdly large end at once, the
// date moved by at most one day.
TEST(ConvertToGMTNonFinite, ZonesBeyondADayWrapOnceAndFinish) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  struct Row {
    // With 48 the hour is 22 + 48 = 70, less one wrap of 24 = 46, and the day is 23 + 46 / 24. A
    // zone that is not a number counts as 0, leaving the hour at 22 and both flags clear.
    double ptz, hour, day;
    Bool16 nd, pd;
  };
  // clang-format off
  const Row rows[] = {
      {kNaN,   22,     22 + 22.0 / 24, kFalse, kFalse},
      {kInf,   kInf,   kInf,           kTrue,  kFalse},
      {-kInf,  -kInf,  -kInf,          kFalse, kTrue},
      {1e300,  1e300,  1e300 / 24,     kTrue,  kFalse},
      {-1e300, -1e300, -1e300 / 24,    kFalse, kTrue},
      {48,     46,     23 + 46.0 / 24, kTrue,  kFalse},
  };
  // clang-format on
  for (const Row& row : rows) {
    double hour, minute, month, day, year;
    Bool16 nd = 5, pd = 5;
    ConvertToGMTCall(u"N", u"12/22/1997", u"22:00", row.ptz, kFalse, hour, minute, month, day, year,
                     nd, pd);
    // At 1e300 the 22 and the 24 vanish in rounding, so the hour equals the zone exactly.
    EXPECT_EQ(hour, row.hour) << row.ptz;
    EXPECT_EQ(day, row.day) << row.ptz;
    EXPECT_EQ(nd, row.nd) << row.ptz;
    EXPECT_EQ(pd, row.pd) << row.ptz;
  }
}

}  // namespace
}  // namespace nuvari
