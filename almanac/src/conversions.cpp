// The conversions of dates and times, through the floors' calendar, sidereal time and charts.
#include <cmath>
#include <string>

#include "almanac/src/checks.h"
#include "almanac/src/time_scale.h"
#include "library/core/calendar.h"
#include "library/timecoord/charts.h"
#include "library/timecoord/sidereal_time.h"
#include "nuvari/almanac.h"

namespace nuvari::almanac {
namespace {

using detail::Guarded;
using detail::NumberText;

// Made afresh at each call, since only the failing paths ask for it.
std::string CalendarYearsText() {
  return "the years " + std::to_string(kFirstCalendarYear) + " to " +
         std::to_string(kLastCalendarYear);
}

// One test with two messages: a date such as 30 February is said not to exist, a real one beyond
// the years to be out of range.
void CheckCalendarDate(std::chrono::year_month_day date) {
  const int year = static_cast<int>(date.year());
  if (date.ok() && year >= kFirstCalendarYear && year <= kLastCalendarYear) return;
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u", year, static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()));
  throw Error(std::string("the date ") + buffer +
              (date.ok() ? " is outside the calendar's range" : " does not exist") +
              ": give a Gregorian date of " + CalendarYearsText());
}

// The UT midnight that begins the date, in seconds since 1970 and negative before it: 1970-01-02
// gives 86400. The date must exist, so callers check it first or build it from known parts.
double SecondsOf(std::chrono::year_month_day date) {
  return static_cast<double>(
      std::chrono::sys_seconds{std::chrono::sys_days{date}}.time_since_epoch().count());
}

double FirstCalendarSecond() { return SecondsOf(std::chrono::year{kFirstCalendarYear} / 1 / 1); }
// The midnight after the last year's 31 December, to be used as an exclusive bound, so that the
// fractions of that day's last second still count as inside.
double EndCalendarSecond() { return SecondsOf(std::chrono::year{kLastCalendarYear + 1} / 1 / 1); }

// The counterpart of detail::CheckedInstant for the calendar's years instead of the almanac's;
// not-a-number is refused here as well.
double CheckedCalendarInstant(Instant t) {
  const double ut = t.time_since_epoch().count();
  if (ut >= FirstCalendarSecond() && ut < EndCalendarSecond()) return ut;
  throw Error("the instant " + detail::InstantText(ut) +
              " is outside the calendar's range: give an instant (UT) of " + CalendarYearsText());
}

double WrapHours(double hours) {
  // fmod keeps the sign of its argument, hence the step after it: 25 gives 1 at once, while -4
  // stays -4 and needs the 24 added to become 20.
  hours = std::fmod(hours, 24.0);
  if (hours < 0) hours = hours + 24;
  return hours;
}

}  // namespace

// Held to the almanac's years, unlike the conversions below, which go by the calendar's.
double DeltaT(Instant t) { return detail::DeltaTSeconds(detail::CheckedInstant(t)); }

double DayNumber(std::chrono::year_month_day date) {
  CheckCalendarDate(date);
  // The qualification is needed: inside this namespace the plain name would find only the
  // overloads declared here, not the floors' function. The chrono types convert only explicitly,
  // hence the double casts.
  return nuvari::DayNumber(static_cast<unsigned>(date.day()),
                           static_cast<std::int16_t>(static_cast<unsigned>(date.month())),
                           static_cast<std::int16_t>(static_cast<int>(date.year())));
}

double DayNumber(Instant t) {
  const double ut = CheckedCalendarInstant(t);
  // The instant is split into its calendar fields first, because the floors count from a date and
  // not from seconds. Guarded turns a failure of theirs into the almanac's Error.
  return Guarded([&] { return detail::FloorDayNumber(detail::CalendarInstantOf(ut)); });
}

namespace {

struct CalendarOfDayNumber {
  std::chrono::year_month_day date;
  double fraction;  // of the day
};
// Shared by both inverse conversions, so they accept the same numbers. The bounds are the floors'
// own numbers for the first day and for the day after the last, the latter excluded.
CalendarOfDayNumber CalendarOf(double day_number) {
  const double first = nuvari::DayNumber(1, 1, kFirstCalendarYear);
  const double end = nuvari::DayNumber(1, 1, kLastCalendarYear + 1);
  if (!(day_number >= first && day_number < end)) {
    throw Error("the day number " + NumberText(day_number) +
                " is outside the calendar's range: give " + NumberText(first) + " to " +
                NumberText(end) + " (days from 1900 January 0.5), " + CalendarYearsText());
  }
  return Guarded([&] {
    std::int16_t yr = 0, mn = 0;
    double dy = 0;
    CalcCalendarDate(day_number, yr, mn, dy);
    // dy carries the time of day as its fraction. Counting from 1900 January 0.5, the number 1.25
    // is January 1.75, which splits into day 1 and 0.75.
    const double whole = std::floor(dy);
    return CalendarOfDayNumber{std::chrono::year{yr} /
                                   std::chrono::month{static_cast<unsigned>(mn)} /
                                   std::chrono::day{static_cast<unsigned>(whole)},
                               dy - whole};
  });
}

}  // namespace

// The fraction is dropped, so every moment of a day gives the same date.
std::chrono::year_month_day DateOfDayNumber(double day_number) {
  return CalendarOf(day_number).date;
}

Instant InstantOfDayNumber(double day_number) {
  const CalendarOfDayNumber c = CalendarOf(day_number);
  // The date's midnight plus the elapsed part of the day, not rounded to whole seconds: a fraction
  // of 0.75 adds 64800 seconds, which is 18:00.
  return Instant{
      std::chrono::duration<double>{SecondsOf(c.date) + c.fraction * detail::kSecondsPerDay}};
}

double GreenwichSiderealHours(Instant t) {
  const double ut = CheckedCalendarInstant(t);
  const detail::CalendarInstant at = detail::CalendarInstantOf(ut);
  // The floors take the time of day in hours, hence the division by 3600.
  return WrapHours(SiderealTimeOfUniversal(at.seconds_of_day / 3600, at.year, at.month, at.day));
}

double LocalSiderealHours(Instant t, double east_longitude_deg) {
  if (!(east_longitude_deg >= -180 && east_longitude_deg <= 180)) {
    throw Error("the longitude " + NumberText(east_longitude_deg) +
                " is out of range: give degrees east of Greenwich, -180 to 180 (west negative)");
  }
  // Fifteen degrees make an hour, and east is ahead. At 90 degrees west, Greenwich's 2 h becomes 2
  // - 6 = -4, which must be wrapped again to 20 h.
  return WrapHours(GreenwichSiderealHours(t) + east_longitude_deg / 15);
}

// A sidereal day is some four minutes shorter than a solar one, so a few sidereal times come round
// twice within a date; a single instant is returned even then.
Instant UniversalOfSidereal(std::chrono::year_month_day greenwich_date, double gst_hours) {
  CheckCalendarDate(greenwich_date);
  if (!(gst_hours >= 0 && gst_hours <= 24)) {
    throw Error("the sidereal time " + NumberText(gst_hours) +
                " is out of range: give hours 0 to 24");
  }
  const UniversalTimeOfDay ut = UniversalTimeOfSidereal(
      gst_hours, static_cast<std::int16_t>(static_cast<int>(greenwich_date.year())),
      static_cast<std::int16_t>(static_cast<unsigned>(greenwich_date.month())),
      static_cast<unsigned>(greenwich_date.day()));
  // The floors' answer is hours into the Greenwich date, so it is added to that date's midnight.
  return Instant{std::chrono::duration<double>{SecondsOf(greenwich_date) + ut.hours * 3600}};
}

Charts ChartsOf(double ra_hours, double dec_deg) {
  if (!(ra_hours >= 0 && ra_hours <= 24)) {
    throw Error("the right ascension " + NumberText(ra_hours) +
                " is out of range: give hours 0 to 24");
  }
  if (!(dec_deg >= -90 && dec_deg <= 90)) {
    throw Error("the declination " + NumberText(dec_deg) +
                " is out of range: give degrees -90 to 90 (south negative)");
  }
  // The position has passed its range checks by now; what Guarded converts here is a failure
  // inside Chart, which fills s and u.
  return Guarded([&] {
    double h = ra_hours, d = dec_deg;
    std::int16_t s = 0, u = 0;
    Chart(h, 0, d, 0, s, u);
    return Charts{s, u};
  });
}

}  // namespace nuvari::almanac
