#include "library/ephemeris/obliquity.h"

#include "library/core/constants.h"

namespace nuvari {

double MeanObliquity(double D) {
  const double T = D / kDaysPerCentury;
  return 23.45229444 - ((-0.00181 * T + 0.0059) * T + 46.845) * T / 3600;
}

}  // namespace nuvari
