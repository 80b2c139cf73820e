#pragma once
// The almanac's time scales: UT instants as seconds of the system clock, Delta T, the floors'
// day number of the dynamical instant, and the sidereal time of the UT instant.
#include <cstdint>

namespace nuvari::almanac::detail {

// The object property Pie of nuvari1 as it starts, 4 atan(1): every floor takes it.
inline constexpr double kPie = 3.141592653589793;
inline constexpr double kSecondsPerDay = 86400;

// Delta T = TT - UT, seconds, at a UT instant (seconds since 1970-01-01 00:00 UT).
// Reference: F. Espenak and J. Meeus, Five Millennium Canon of Solar Eclipses: -1999 to +3000,
// NASA/TP-2006-214141 (2006), section 2.6, "Polynomial expressions for Delta T": one polynomial
// per span of years in y, the year with its fraction (here the instant's own decimal year rather
// than the middle of its month).
double DeltaTSeconds(double ut) noexcept;

// The calendar fields of an instant counted in seconds since 1970-01-01 00:00 of its own scale.
struct CalendarInstant {
  std::int16_t year, month, day;
  double seconds_of_day;  // 0 <= s < 86400
};
CalendarInstant CalendarInstantOf(double seconds) noexcept;

// The floors' day number of the Greenwich date and clock time of `seconds` (days from 1900
// January 0.5), formed as the methods form it from a date, 0 hours and the minutes of the day:
// the same bits as CalcSun, CalcMoon and CalcPlanets give the same instant with Ptz 0.
double FloorDayNumber(const CalendarInstant& at);
// The floors' day number of the dynamical instant ut + Delta T.
double TheoryDayNumber(double ut);

// Greenwich mean sidereal time of a UT instant, radians 0..2 pi, from the floors' sidereal time
// of the UT date and hour.
double SiderealRadians(double ut);

// The equation of the equinoxes at a UT instant, radians: the nutation in longitude times the
// cosine of the mean obliquity (IAU 1980), apparent less mean sidereal time. The hour angle of
// a place of the true equator and equinox of date (the Sun's, the Moon's and the planets') is
// the mean sidereal time plus this, less its right ascension.
double EquationOfEquinoxesRadians(double ut);

// The rate of the floors' sidereal time, radians per second of UT.
inline constexpr double kSiderealRadiansPerSecond = 1.002737908 * 2 * kPie / kSecondsPerDay;

// Seconds since 1970-01-01 00:00 UT of the first instant of kFirstYear and of the year after
// kLastYear: an instant of the range lies in [first, last).
double FirstRangeSecond() noexcept;
double EndRangeSecond() noexcept;

}  // namespace nuvari::almanac::detail
