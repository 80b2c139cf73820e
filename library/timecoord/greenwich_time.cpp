#include "library/timecoord/greenwich_time.h"

#include <cmath>
#include <cstdint>

#include "library/core/calendar.h"

namespace nuvari {
namespace {

constexpr char kDateFix[] = "dates are MM/DD/YYYY such as 01/05/1997";

// Moves the date of `at` by `days` (+1 or -1) through the day number; `flag` is raised once
// the day number is formed, before the calendar date can fail.
void MoveDate(double days, LocalInstant& at, bool& flag) {
  const std::int16_t month = RoundToInt16(at.month, "the month of the date", kDateFix);
  const std::int16_t year = RoundToInt16(at.year, "the year of the date", kDateFix);
  double dj = DayNumber(at.day, month, year);
  dj = dj + days;
  flag = true;
  std::int16_t yr = 0;
  std::int16_t mn = 0;
  double dy = 0;
  CalcCalendarDate(dj, yr, mn, dy);
  at.year = yr;
  at.month = mn;
  at.day = dy;
}

// The Greenwich clock time in a zone of whole hours and minutes: the minutes move first and carry
// into the hour, which then wraps once either way.
void ShiftByZoneParts(const ZoneParts& zone, GreenwichTime& time) {
  LocalInstant& at = time.at;
  at.minute = at.minute + zone.minutes;
  at.hour = at.hour + zone.hours;
  CarryMinutesIntoHour(at.minute, at.hour);
  if (at.hour >= 24) {
    at.hour = at.hour - 24;
    MoveDate(1, at, time.next_day);
  } else if (at.hour < 0) {
    at.hour = at.hour + 24;
    MoveDate(-1, at, time.previous_day);
  }
}

}  // namespace

bool FractionalZone(double zone_hours, ZoneParts& parts) noexcept {
  if (!std::isfinite(zone_hours) || std::fabs(zone_hours) >= 24) return false;
  const double hours = std::trunc(zone_hours);
  if (hours == zone_hours) return false;
  parts.hours = hours;
  parts.minutes = (zone_hours - hours) * 60;
  return true;
}

bool FractionalZoneInWholeMinutes(double zone_hours, ZoneParts& parts) noexcept {
  if (!FractionalZone(zone_hours, parts)) return false;
  parts.minutes = std::round(parts.minutes);
  return true;
}

void ShiftToGreenwich(double Ptz, GreenwichTime& time) {
  LocalInstant& at = time.at;
  if (ZoneParts zone{}; FractionalZone(Ptz, zone)) {
    ShiftByZoneParts(zone, time);
    at.day = at.day + (at.minute / 60 + at.hour) / 24;
    return;
  }
  // The hour wraps once, so the date moves by at most one day.
  if (Ptz > 0) {
    at.hour = at.hour + Ptz;
    if (at.hour >= 24) {
      at.hour = at.hour - 24;
      MoveDate(1, at, time.next_day);
    }
  }
  if (Ptz < 0) {
    at.hour = at.hour + Ptz;
    if (at.hour < 0) {
      at.hour = at.hour + 24;
      MoveDate(-1, at, time.previous_day);
    }
  }
  at.day = at.day + (at.minute / 60 + at.hour) / 24;
}

GreenwichInstant GreenwichInstantOf(const LocalInstant& local, double Ptz) {
  GreenwichTime time{local};
  ShiftToGreenwich(Ptz, time);
  GreenwichInstant instant{};
  instant.month = RoundToInt16(time.at.month, "the Greenwich month", kDateFix);
  instant.year = RoundToInt16(time.at.year, "the Greenwich year", kDateFix);
  instant.day = time.at.day;
  instant.day_number = DayNumber(instant.day, instant.month, instant.year);
  return instant;
}

}  // namespace nuvari
