#pragma once
// Local date and clock time (or the system clock) to the Greenwich date and time.
#include <cstdint>
#include <string_view>

#include "library/core/fields.h"

namespace nuvari {

// Greenwich date and time of a local date and clock time.
//   Given:     userealtime  exactly "Y": the system clock instead of Pdate and Ptime
//              Pdate  date text, month first (day first when edate is true), year last four
//              Ptime  clock time, hour in characters 1-2, minute in 4-5
//              Ptz    hours to add to the local time for Greenwich time (positive west)
//   Returned:  nd, pd (both false first), then GMTMONTH, GMTDay, GMTYEAR, GMTHour, GMTMinute as
//              read; GMTHour moved by Ptz and wrapped once into [0, 24), the date moved by the
//              day it wrapped (nd: the day after, pd: the day before); at last GMTDay gains the
//              fraction of the day.
//   Fails:     type mismatch for a field that does not read as a number; overflow for a month
//              or year beyond int16 when the hour wraps. Outputs written before stay written.
void ConvertToGMT(std::u16string_view userealtime, std::u16string_view Pdate,
                  std::u16string_view Ptime, double Ptz, Bool16 edate, double& GMTHour,
                  double& GMTMinute, double& GMTMONTH, double& GMTDay, double& GMTYEAR, Bool16& nd,
                  Bool16& pd);

// The Greenwich instant of an ephemeris call.
struct GreenwichInstant {
  std::int16_t month;  // Greenwich month and year, rounded to int16
  std::int16_t year;
  double day;         // Greenwich day of the month with the fraction of the day
  double day_number;  // days from 1900 January 0.5
};

// ConvertToGMT of the local date and clock time (or the system clock), then the day number of
// the Greenwich date.
//   Fails:     as ConvertToGMT; overflow when the Greenwich month or year does not fit an int16.
GreenwichInstant GreenwichInstantOf(std::u16string_view userealtime, std::u16string_view Pdate,
                                    std::u16string_view Ptime, double Ptz, Bool16 edate);

}  // namespace nuvari
