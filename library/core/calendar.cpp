#include "library/core/calendar.h"

#include "library/core/fields.h"
#include "library/core/numeric.h"

namespace nuvari {
namespace {

// A year outside the int16 range comes only from a day number far from the present (or one that
// is not a number).
constexpr char kCalendarFix[] =
    "give a day number DJD from about -12.6 million to 11.2 million, the years -32768 to 32767";

// Day number of the last Julian day, 1582 October 4, counted from midnight.
constexpr double kLastJulianDay = -115860;

// True when the date as given is on or after 1582 October 15, the first Gregorian day.
bool IsGregorian(double day, double month, double year) noexcept {
  return year > 1582 || (year == 1582 && month > 10) || (year == 1582 && month == 10 && day >= 15);
}

// Days before the (March-based) year y, less the days before 1900 March 1. For y < 0 the
// whole-day count is the one that the inverse conversion gives back: CalcITG with Flag0 = 1 of
// 365.25 y - 0.75, which equals Int(365.25 y) for every whole y.
double YearDays(double y) noexcept {
  if (y >= 0) return Int(365.25 * y) - 694025;
  return CalcITG(365.25 * y - 0.75, 1) - 694025;
}

}  // namespace

double DayNumber(double Jday, std::int16_t jmonth, std::int16_t jyear) {
  const double d = Jday;
  const double month = jmonth;
  const double year = jyear;
  double y = year < 0 ? year + 1 : year;  // 1 BC counts as year 0
  double m = month;
  if (month < 3) {  // January and February are months 13 and 14 of the year before
    y = y - 1;
    m = month + 12;
  }
  double b = 0;
  if (IsGregorian(d, month, year)) {
    const double a = Int(y / 100);
    b = 2 - a + Int(a / 4);
  }
  const double c = YearDays(y);
  const double e = Int((m + 1) * 30.6001);
  return ((c + b) + e) + d - 0.5;
}

void CalcCalendarDate(double DJD, std::int16_t& yr, std::int16_t& mn, double& dy) {
  const double d = DJD + 0.5;
  double i = CalcLif(d);
  double f = d - i;
  if (f == 1) {  // CalcLif leaves a full day for a whole d: move it back into the days
    i = i + 1;
    f = 0;
  }
  if (i > kLastJulianDay) {  // Gregorian: drop the leap days that the Julian count has extra
    const double a = CalcLif(i / 36524.25 + 0.99835726) + 14;
    i = i + 1 + a - CalcLif(a / 4);
  }
  const double b = CalcLif(i / 365.25 + 0.802601);
  const double c = i - CalcLif(365.25 * b + 0.750001) + 416;
  const double g = CalcLif(c / 30.6001);
  mn = RoundToInt16(g - 1, "the month of the calendar date", kCalendarFix);
  dy = c - CalcLif(30.6001 * g) + f;
  yr = RoundToInt16(b + 1899, "the year of the calendar date", kCalendarFix);
  if (g > 13.5) mn = RoundToInt16(g - 13, "the month of the calendar date", kCalendarFix);
  if (mn < 2.5) yr = RoundToInt16(b + 1900, "the year of the calendar date", kCalendarFix);
  if (yr < 1) {
    yr = RoundToInt16(yr - 1.0, "the year of the calendar date", kCalendarFix);  // no year 0
  }
}

}  // namespace nuvari
