#pragma once
// Local date and clock time to the Greenwich date and time.
#include <cstdint>

#include "library/core/local_instant.h"

namespace nuvari {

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
//              (next_day, previous_day); at last the day gains the fraction of the day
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
