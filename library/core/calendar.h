#pragma once
// Calendar date <-> day number (days from 1900 January 0.5, the time of day as a fraction).
// Dates from 1582 October 15 on are Gregorian, earlier ones Julian; 1 BC is year -1.
#include <cstdint>
#include <string_view>

namespace nuvari {

// Day number of a date; ClearFlag exactly "N" leaves DJD as the caller set it.
void CalcJulian(double Jday, std::int16_t jmonth, std::int16_t jyear, double& DJD,
                std::u16string_view ClearFlag);
// The same computation with ClearFlag "Y", as the other methods call it.
double DayNumber(double Jday, std::int16_t jmonth, std::int16_t jyear);
// Calendar date of a day number; the day keeps the fraction. Throws an overflow when the year
// does not fit an int16.
void CalcCalendarDate(double DJD, std::int16_t& yr, std::int16_t& mn, double& dy);

}  // namespace nuvari
