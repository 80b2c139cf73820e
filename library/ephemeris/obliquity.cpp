#include "library/ephemeris/obliquity.h"
// Reference: J. Meeus, Astronomical Formulae for Calculators, the mean obliquity of the ecliptic
// 23°27'08.26" - 46.845" T - 0.0059" T^2 + 0.00181" T^3 (T in Julian centuries from 1900).

#include "library/core/constants.h"

namespace nuvari {

double MeanObliquity(double D) {
  const double T = D / kDaysPerCentury;
  return 23.45229444 - ((-0.00181 * T + 0.0059) * T + 46.845) * T / 3600;
}

}  // namespace nuvari
