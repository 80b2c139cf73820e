#pragma once
// Local date and clock time to the Greenwich date and time.
#include <cstdint>

#include "library/core/local_instant.h"

namespace nuvari {

// A zone that is not a whole number of hours, split into whole hours and the minutes of its
// fraction, both with the zone's sign (-5.75: -5 hours and -45 minutes). A clock time moved by
// such a zone moves its minutes by the fraction, so that the hour stays a whole clock hour.
struct ZoneParts {
  double hours;    // whole hours
  double minutes;  // the fraction in minutes, -60 < minutes < 60
};

// The parts of a zone that is finite, shorter than a day and not a whole number of hours; for
// any other zone (whole hours, not a number, a day or more) the clock arithmetic works in hours
// alone, as it always has, and this gives nothing.
//   Given:     zone_hours  the zone, hours
//   Returned:  the parts, the minutes exactly the fraction's (not rounded); or false
bool FractionalZone(double zone_hours, ZoneParts& parts) noexcept;

// As FractionalZone, with the minutes rounded to whole minutes (halves away from zero), for the
// clock texts of events, which show whole minutes: every zone in use is a whole number of
// minutes, and an odd fraction is taken to its nearest minute.
bool FractionalZoneInWholeMinutes(double zone_hours, ZoneParts& parts) noexcept;

// Carries minutes that a zone's fraction moved to 60 or beyond, or below 0, into the hour, once.
inline void CarryMinutesIntoHour(double& minute, double& hour) noexcept {
  if (minute >= 60) {
    minute = minute - 60;
    hour = hour + 1;
  } else if (minute < 0) {
    minute = minute + 60;
    hour = hour - 1;
  }
}

// A local instant on its way to Greenwich, with the day its date moved by.
struct GreenwichTime {
  LocalInstant at;            // month, day, year, hour, minute
  bool next_day = false;      // the hour wrapped past 24: the date moved to the day after
  bool previous_day = false;  // the hour wrapped below 0: the date moved to the day before
};

// Moves a local date and clock time to Greenwich, in place.
//   Given:     Ptz  hours to add to the local time for Greenwich time (positive west)
//   Given and returned:  time  the local instant as read in, the Greenwich one out: the hour
//              moved by Ptz and wrapped once into [0, 24), the date moved by the day it wrapped
//              (next_day, previous_day); at last the day gains the fraction of the day. A zone
//              that is not a whole number of hours (FractionalZone) moves the hour by its whole
//              hours and the minutes by its fraction, the minutes carried into the hour, so that
//              the hour is a whole Greenwich hour and the minutes the Greenwich minutes.
//   Fails:     overflow for a month or year beyond int16 when the hour wraps; the fields set
//              before the failure keep their values.
void ShiftToGreenwich(double Ptz, GreenwichTime& time);

// The Greenwich instant of an ephemeris call.
struct GreenwichInstant {
  std::int16_t month;  // Greenwich month and year, rounded to int16
  std::int16_t year;
  double day;         // Greenwich day of the month with the fraction of the day
  double day_number;  // days from 1900 January 0.5
};

// ShiftToGreenwich of a local instant, then the day number of the Greenwich date.
//   Fails:     as ShiftToGreenwich; overflow when the Greenwich month or year does not fit an
//              int16.
GreenwichInstant GreenwichInstantOf(const LocalInstant& local, double Ptz);

}  // namespace nuvari
