/*
 * Checks the conversions between calendar dates and day numbers by direct calls, with no component
 * object in between. Tables pin fixed dates in each direction, chiefly around the 1582 calendar
 * switch and the step from 1 BC to 1 AD. Walks over long runs of years then feed each DayNumber
 * result into CalcCalendarDate and expect the same date back. The remaining tests cover the flag
 * of CalcJulianCall, dates that do not exist, and day numbers whose year does not fit an int16,
 * which must raise a RuntimeError of the overflow kind.
 */
#include "library/core/calendar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "library/core/runtime_error.h"
#include "library/face/method_calls.h"

namespace nuvari {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The time of day is the fraction of `day`, so 23.5 is noon on the 23rd. Years BC are negative
// with no year zero: -1 is 1 BC.
struct JulianCase {
  const char* name;
  double day;
  std::int16_t month;
  std::int16_t year;
  double day_number;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the row
// type; a failing row then prints its name.
void PrintTo(const JulianCase& row, std::ostream* out) { *out << row.name; }

class CalcJulianTest : public ::testing::TestWithParam<JulianCase> {};

TEST_P(CalcJulianTest, GivesTheDayNumber) {
  const JulianCase& c = GetParam();
  double djd = -1;
  djd = DayNumber(c.day, c.month, c.year);
  // Exact equality is sound here because the expected day numbers are multiples of one half, which
  // a double holds exactly.
  EXPECT_EQ(djd, c.day_number);
  EXPECT_EQ(DayNumber(c.day, c.month, c.year), c.day_number);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Dates, CalcJulianTest, ::testing::Values(
    JulianCase{"Epoch1900January0Noon",     0.5,  1,  1900,       0},
    JulianCase{"Dec23_1997Midnight",        23,   12, 1997,   35785.5},
    JulianCase{"Dec23_1997Noon",            23.5, 12, 1997,   35786},
    JulianCase{"Jan1_2000",                 1,    1,  2000,   36524.5},
    JulianCase{"LastJulianDay",             4,    10, 1582, -115860.5},
    JulianCase{"FirstGregorianDay",         15,   10, 1582, -115859.5},
    JulianCase{"MissingOct5CountsAsOct15",  5,    10, 1582, -115859.5},
    JulianCase{"MissingOct14CountsAsOct24", 14,   10, 1582, -115850.5},
    JulianCase{"Jan1_1BC",                  1,    1,  -1,   -693962.5},
    JulianCase{"Dec31_1BC",                 31,   12, -1,   -693597.5},
    JulianCase{"Jan1_1AD",                  1,    1,  1,    -693596.5},
    JulianCase{"Jan1_2BC",                  1,    1,  -2,   -694327.5}),
    [](const auto& row) { return std::string(row.param.name); });
// clang-format on

TEST(CalcJulianFlag, OnlyExactlyNKeepsTheCallersValue) {
  double djd = 12345;
  CalcJulianCall(23, 12, 1997, djd, u"N");
  EXPECT_EQ(djd, 12345);
  for (std::u16string_view flag : {u"n", u"Y", u"", u"N ", u"NO"}) {
    // Reset for each flag, since the call before has overwritten the value.
    djd = 12345;
    CalcJulianCall(23, 12, 1997, djd, flag);
    EXPECT_EQ(djd, 35785.5) << "flag length " << flag.size();
  }
}

TEST(CalcJulianOutOfRange, DatesThatDoNotExistAreTheDaysTheyRunOnto) {
  EXPECT_EQ(DayNumber(1, 13, 1997), DayNumber(1, 1, 1998));
  EXPECT_EQ(DayNumber(0, 1, 1997), DayNumber(31, 12, 1996));
  // December 40 is 9 days past December 31, hence January 9.
  EXPECT_EQ(DayNumber(40, 12, 1997), DayNumber(9, 1, 1998));
  EXPECT_EQ(DayNumber(0, 3, 2000), DayNumber(29, 2, 2000));
}

TEST(CalcJulianFlag, NotANumberDayFlowsThrough) {
  double djd = 0;
  djd = DayNumber(kNaN, 12, 1997);
  // A NaN is unequal even to itself, so it needs isnan; infinity below compares normally.
  EXPECT_TRUE(std::isnan(djd));
  djd = DayNumber(kInf, 12, 1997);
  EXPECT_EQ(djd, kInf);
}

struct CalendarCase {
  const char* name;
  double day_number;
  std::int16_t year;
  std::int16_t month;
  double day;
};

void PrintTo(const CalendarCase& row, std::ostream* out) { *out << row.name; }

class CalcCalendarDateTest : public ::testing::TestWithParam<CalendarCase> {};

TEST_P(CalcCalendarDateTest, GivesTheDate) {
  const CalendarCase& c = GetParam();
  // No row expects a zero, so an output that is never written fails the comparison.
  std::int16_t yr = 0;
  std::int16_t mn = 0;
  double dy = 0;
  CalcCalendarDate(c.day_number, yr, mn, dy);
  EXPECT_EQ(yr, c.year);
  EXPECT_EQ(mn, c.month);
  EXPECT_EQ(dy, c.day);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(DayNumbers, CalcCalendarDateTest, ::testing::Values(
    CalendarCase{"Epoch",                     0,          1899, 12, 31.5},
    CalendarCase{"Dec23_1997",                35785.5,    1997, 12, 23},
    CalendarCase{"FractionKept",              35784.625,  1997, 12, 22.125},
    CalendarCase{"LastJulianDay",             -115860.5,  1582, 10, 4},
    CalendarCase{"FirstGregorianDay",         -115859.5,  1582, 10, 15},
    CalendarCase{"Jan1_1BC",                  -693962.5,  -1,   1,  1},
    CalendarCase{"Feb29_1BC",                 -693903.5,  -1,   2,  29},
    CalendarCase{"Dec31_1BC",                 -693597.5,  -1,   12, 31},
    CalendarCase{"Jan1_1AD",                  -693596.5,  1,    1,  1},
    CalendarCase{"Feb29_2000",                36583.5,    2000, 2,  29},
    CalendarCase{"Mar1_1900NoLeapDay",        59.5,       1900, 3,  1}),
    [](const auto& row) { return std::string(row.param.name); });
// clang-format on

// Days in a month of the calendar in force: Julian leap years before 1582, Gregorian after.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month != 2) return kDays[month - 1];
  // Closes the gap at the absent year zero: 1 BC (-1) becomes 0 and 5 BC (-5) becomes -4, both
  // leap years.
  const int astronomical = year < 0 ? year + 1 : year;
  bool leap = astronomical % 4 == 0;
  // 1900 divides by 100 but not by 400 and gets 28 days; 2000 divides by both and gets 29. 1582 is
  // no leap year under either rule.
  if (year > 1582) leap = leap && (year % 100 != 0 || year % 400 == 0);
  return leap ? 29 : 28;
}

// Walks every existing day of the years [first, last] in order: each day number must be the one
// before plus 1, and the calendar date of it must be the date with its fraction of the day.
void ExpectRoundTrip(int first, int last) {
  // Sums of powers of two, so adding them to a day is exact and the results can be compared with
  // ==.
  static constexpr double kFractions[] = {0, 0.125, 0.5, 0.75, 0.9375};
  // Starts one below the first day, so the first comparison holds by construction.
  double previous = DayNumber(1, 1, static_cast<std::int16_t>(first)) - 1;
  int failures = 0;
  unsigned index = 0;
  // The failure limit is tested between years, so a year once begun is walked to its end.
  for (int year = first; year <= last && failures < 5; ++year) {
    // December 31 of -1 (-693597.5) must be followed directly by January 1 of 1 (-693596.5).
    if (year == 0) continue;
    for (int month = 1; month <= 12; ++month) {
      for (int day = 1; day <= DaysInMonth(year, month); ++day) {
        // October 5 to 14 were dropped in the switch, so October 15 must be one more than October
        // 4.
        if (year == 1582 && month == 10 && day > 4 && day < 15) continue;
        const auto y = static_cast<std::int16_t>(year);
        const auto m = static_cast<std::int16_t>(month);
        const double whole = DayNumber(day, m, y);
        const double fraction = kFractions[index++ % std::size(kFractions)];
        std::int16_t yr = 0;
        std::int16_t mn = 0;
        double dy = 0;
        CalcCalendarDate(DayNumber(day + fraction, m, y), yr, mn, dy);
        if (whole != previous + 1 || yr != year || mn != month || dy != day + fraction) {
          ADD_FAILURE() << year << "-" << month << "-" << day << " + " << fraction
                        << ": day number " << whole << " after " << previous << ", back " << yr
                        << "-" << mn << "-" << dy;
          ++failures;
        }
        // Updated after a failure too, so one wrong jump is not reported again for every later
        // day.
        previous = whole;
      }
    }
  }
}

TEST(CalendarRoundTrip, EveryDayFrom1ADTo3000AD) { ExpectRoundTrip(1, 3000); }

TEST(CalendarRoundTrip, YearsBeforeChristCountWithoutGaps) { ExpectRoundTrip(-4713, 1); }

TEST(CalendarRoundTrip, ExtremeYearsOfTheInt16Range) {
  ExpectRoundTrip(-32767, -32700);
  // The loop counts in int, so it can step past 32767 and end; the casts to int16 stay in range.
  ExpectRoundTrip(32700, 32767);
}

TEST(CalcCalendarDateFailure, YearBeyondInt16IsAnOverflowAfterMonthAndDay) {
  std::int16_t yr = 7;
  std::int16_t mn = 7;
  double dy = 7;
  try {
    // A billion days is about 2.7 million years, far past 32767.
    CalcCalendarDate(1e9, yr, mn, dy);
    // FAIL returns from the test, so the checks below the handler run only after a caught
    // RuntimeError.
    FAIL() << "no overflow";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.kind(), ErrorKind::kOverflow);
  }
  EXPECT_EQ(yr, 7);  // the year was never stored
  EXPECT_NE(dy, 7);  // month and day are written before the year
}

TEST(CalcCalendarDateFailure, NonFiniteDayNumbersAreOverflowsWithNothingWritten) {
  // -2e7 is finite, but lies some 54,700 years before 1900, below the int16 range.
  for (double djd : {kNaN, kInf, -kInf, 1e300, -1e300, -2e7}) {
    std::int16_t yr = 7;
    std::int16_t mn = 7;
    double dy = 7;
    try {
      CalcCalendarDate(djd, yr, mn, dy);
      // Unlike FAIL, this lets the loop go on to the remaining values.
      ADD_FAILURE() << djd << ": no overflow";
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.kind(), ErrorKind::kOverflow) << djd;
    }
    EXPECT_EQ(yr, 7) << djd;
  }
}

}  // namespace
}  // namespace nuvari
