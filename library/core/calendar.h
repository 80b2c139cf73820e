#pragma once
// Calendar date <-> day number (days from 1900 January 0.5, the time of day as a fraction).
// Dates from 1582 October 15 on are Gregorian, earlier ones Julian; 1 BC is year -1, there is
// no year 0. Neither direction checks that a date exists: month 13 is January of the next year.
#include <cstdint>

namespace nuvari {

// Day number of a date.
//   Given:     Jday  day of the month with the fraction of the day; jmonth  month; jyear  year
//   Returned:  the day number
//   Fails:     never; not-a-number in the day gives not-a-number out.
double DayNumber(double Jday, std::int16_t jmonth, std::int16_t jyear);

// Calendar date of a day number.
//   Given:     DJD  day number
//   Returned:  yr, mn  year and month; dy  day of the month with the fraction of the day,
//              written in the order mn, dy, yr (then mn and yr corrected)
//   Fails:     overflow when a year or month to be stored does not fit an int16 (this includes
//              a not-a-number or infinite DJD); outputs already written keep their values.
void CalcCalendarDate(double DJD, std::int16_t& yr, std::int16_t& mn, double& dy);

}  // namespace nuvari
