/*
 * Carries UT seconds since 1970 to the arguments that the theories take. An instant is moved on by
 * Delta T, split into a Gregorian date and seconds of the day, and handed to the library as a day
 * number, at which the nutation is evaluated too. Sidereal time takes the same split, but of UT
 * itself, without Delta T. The functions hold no state of their own.
 */
#include "almanac/src/time_scale.h"

#include <cmath>
#include <cstdint>

#include "library/core/local_instant.h"
#include "library/ephemeris/nutation.h"
#include "library/timecoord/greenwich_time.h"
#include "library/timecoord/sidereal_time.h"
#include "nuvari/almanac.h"

namespace nuvari::almanac::detail {
namespace {

// Days from 1970-01-01 of a Gregorian date, and back (H. Hinnant's algorithms for the proleptic
// Gregorian calendar, whole eras of 400 years).
constexpr std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) noexcept {
  // The year is counted from March, which puts the leap day last, so January and February belong
  // to the year before: 1970-01-01 becomes day 306 of year 1969.
  y -= m <= 2;
  // Integer division truncates toward zero, so a negative year is shifted first: -1 gives era -1
  // and year 399 of it.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
  std::int64_t year;
  unsigned month, day;
};
constexpr Civil CivilFromDays(std::int64_t z) noexcept {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days passed so far, so that 365 divides evenly. Without the last term the
  // era's final day, 146096, would give year 400 instead of 399.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return {y + (m <= 2), m, d};
}
static_assert(DaysFromCivil(1970, 1, 1) == 0);
static_assert(DaysFromCivil(2000, 3, 1) == 11017);
static_assert(CivilFromDays(11017).year == 2000 && CivilFromDays(11017).month == 3);

// c0 + c1 t + ... in Horner's order, the coefficients from the constant term up.
template <std::size_t N>
constexpr double Polynomial(const double (&c)[N], double t) noexcept {
  double sum = c[N - 1];
  for (std::size_t i = N - 1; i > 0; --i) sum = sum * t + c[i - 1];
  return sum;
}

// The instant's year with its fraction: 2000.0 at 2000-01-01 00:00, mean Gregorian years.
double DecimalYear(double ut) noexcept { return 2000 + (ut - 946684800.0) / 31556952.0; }

}  // namespace

// The bounds ascend, so each test needs only its upper one, and reordering them would pick the
// wrong polynomial. A polynomial's origin need not begin its span: from 1941 to 1961 it is 1950,
// so the argument runs from -9 to 11.
double DeltaTSeconds(double ut) noexcept {
  const double y = DecimalYear(ut);
  // The spans of years and their polynomials, as the Canon gives them (section 2.6).
  if (y < 1700) {
    constexpr double c[] = {120, -0.9808, -0.01532, 1.0 / 7129};
    return Polynomial(c, y - 1600);
  }
  if (y < 1800) {
    constexpr double c[] = {8.83, 0.1603, -0.0059285, 0.00013336, -1.0 / 1174000};
    return Polynomial(c, y - 1700);
  }
  if (y < 1860) {
    constexpr double c[] = {13.72,       -0.332447,    0.0068612,     0.0041116,
                            -0.00037436, 0.0000121272, -0.0000001699, 0.000000000875};
    return Polynomial(c, y - 1800);
  }
  if (y < 1900) {
    constexpr double c[] = {7.62, 0.5737, -0.251754, 0.01680668, -0.0004473624, 1.0 / 233174};
    return Polynomial(c, y - 1860);
  }
  if (y < 1920) {
    constexpr double c[] = {-2.79, 1.494119, -0.0598939, 0.0061966, -0.000197};
    return Polynomial(c, y - 1900);
  }
  if (y < 1941) {
    constexpr double c[] = {21.20, 0.84493, -0.076100, 0.0020936};
    return Polynomial(c, y - 1920);
  }
  if (y < 1961) {
    constexpr double c[] = {29.07, 0.407, -1.0 / 233, 1.0 / 2547};
    return Polynomial(c, y - 1950);
  }
  if (y < 1986) {
    constexpr double c[] = {45.45, 1.067, -1.0 / 260, -1.0 / 718};
    return Polynomial(c, y - 1975);
  }
  if (y < 2005) {
    constexpr double c[] = {63.86, 0.3345, -0.060374, 0.0017275, 0.000651814, 0.00002373599};
    return Polynomial(c, y - 2000);
  }
  if (y < 2050) {
    constexpr double c[] = {62.92, 0.32217, 0.005589};
    return Polynomial(c, y - 2000);
  }
  const double u = (y - 1820) / 100;
  // The linear term fades to 0 at 2150, so the two parabolas meet there, at about 328 seconds.
  if (y < 2150) return -20 + 32 * u * u - 0.5628 * (2150 - y);
  return -20 + 32 * u * u;
}

// The day is floored, not truncated, so instants before 1970 keep a positive time of day: -1 gives
// 1969-12-31 and 86399 seconds.
CalendarInstant CalendarInstantOf(double seconds) noexcept {
  const double days = std::floor(seconds / kSecondsPerDay);
  double of_day = seconds - days * kSecondsPerDay;
  // Rounding can leave a hair below 0 or carry the day's last fraction to a whole day.
  double whole_days = days;
  if (of_day < 0) of_day = 0;
  if (of_day >= kSecondsPerDay) {
    of_day = 0;
    whole_days = whole_days + 1;
  }
  const Civil c = CivilFromDays(static_cast<std::int64_t>(whole_days));
  return {static_cast<std::int16_t>(c.year), static_cast<std::int16_t>(c.month),
          static_cast<std::int16_t>(c.day), of_day};
}

double FloorDayNumber(const CalendarInstant& at) {
  LocalInstant local{};
  local.month = at.month;
  local.day = at.day;
  local.year = at.year;
  local.hour = 0;
  local.minute = at.seconds_of_day / 60;
  return GreenwichInstantOf(local, 0).day_number;
}

// Delta T is added before the date is split off, since it can cross midnight: with 64 seconds,
// 23:59:30 becomes 00:00:34 of the next day.
double TheoryDayNumber(double ut) {
  return FloorDayNumber(CalendarInstantOf(ut + DeltaTSeconds(ut)));
}

double SiderealRadians(double ut) {
  const CalendarInstant at = CalendarInstantOf(ut);
  const double hours = SiderealTimeOfUniversal(at.seconds_of_day / 3600, at.year, at.month, at.day);
  // fmod keeps the sign of its argument, so a negative time is raised by a turn: -1 hour becomes
  // 23 hours.
  double radians = std::fmod(hours, 24.0) * (kPie / 12);
  if (radians < 0) radians = radians + 2 * kPie;
  return radians;
}

double EquationOfEquinoxesRadians(double ut) {
  const double D = TheoryDayNumber(ut);
  // Julian centuries from J2000.0, whose day number is 36525.
  const double T = (D - 36525) / 36525;
  const double mean_obliquity_deg = 23.439291111 - 0.013004167 * T;
  const double to_radians = kPie / 180;
  return NutationInLongitude(D) * to_radians * std::cos(mean_obliquity_deg * to_radians);
}

double FirstRangeSecond() noexcept {
  return static_cast<double>(DaysFromCivil(kFirstYear, 1, 1)) * kSecondsPerDay;
}
// The midnight that ends the last year, itself outside the range.
double EndRangeSecond() noexcept {
  return static_cast<double>(DaysFromCivil(kLastYear + 1, 1, 1)) * kSecondsPerDay;
}

}  // namespace nuvari::almanac::detail
