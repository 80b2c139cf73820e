#include "library/timecoord/precession.h"
// Method: the annual general precession in right ascension, m = 3.07234 + 0.00186 T seconds of
// time, and in declination, n = 20.0468 - 0.0085 T seconds of arc (T in Julian centuries from
// 1900), each averaged over the epoch and the target date; the changes m + n sin(alpha)
// tan(delta) / 15 and n cos(alpha) a year, taken at the starting place, applied linearly.

#include <cmath>
#include <cstdint>

#include "library/core/calendar.h"
#include "library/core/constants.h"
#include "library/core/fields.h"
#include "library/core/numeric.h"

namespace nuvari {
namespace {

constexpr double kRadiansPerTimeSecond = 7.272205e-05;  // one second of right ascension
constexpr double kRadiansPerArcSecond = 4.848137e-06;   // one second of arc
constexpr double kTurn = 6.2831853;                     // eight-digit full turn
constexpr double kDaysPerYear = 365.2425;

}  // namespace

void Precession(std::int16_t y, std::int16_t m, double d, double& RAhours, double& RAminutes,
                double& RAseconds, double& DECdegrees, double& DECminutes, double& DECseconds,
                double EPOCH) {
  const std::int16_t e =
      RoundToInt16(EPOCH, "the epoch year EPOCH", "give it as a year such as 1950 or 2000");

  const double alpha = CalcRadians(ConvertToDecimal(RAseconds, RAminutes, RAhours)) * 15;
  const double delta = CalcRadians(ConvertToDecimal(DECseconds, DECminutes, DECdegrees));

  const double De = DayNumber(1, 1, e);  // January 1.0 of the epoch year
  const double Dt = DayNumber(d, m, y);
  const double Te = De / kDaysPerCentury;
  const double Tt = Dt / kDaysPerCentury;
  const double N_years = (Dt - De) / kDaysPerYear;

  // Rates at the two dates, averaged: M in seconds of time, N in seconds of arc per year.
  const double M = ((0.00186 * Tt + 3.07234) + (0.00186 * Te + 3.07234)) / 2;
  const double N = ((20.0468 - 0.0085 * Te) + (20.0468 - 0.0085 * Tt)) / 2;

  // Annual changes at the starting position.
  const double delta_alpha = M + N * std::sin(alpha) * std::tan(delta) / 15;
  const double delta_delta = N * std::cos(alpha);

  double alpha_new = alpha + delta_alpha * kRadiansPerTimeSecond * N_years;
  const double delta_new = delta + delta_delta * kRadiansPerArcSecond * N_years;
  if (alpha_new > kTurn) alpha_new = alpha_new - kTurn;
  if (alpha_new < 0) alpha_new = alpha_new + kTurn;

  ConvertFromDecimal(CalcDegrees(alpha_new) / 15, RAseconds, RAminutes, RAhours);
  ConvertFromDecimal(CalcDegrees(delta_new), DECseconds, DECminutes, DECdegrees);
}

}  // namespace nuvari
