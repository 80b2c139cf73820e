#include "library/moon/lunar_phase.h"
// Method: the illuminated fraction (1 + cos i) / 2 of the phase angle i = pi - psi - c, where
// cos psi = cos(beta) cos(lambda - lambda_sun) gives the Moon's elongation and
// c = 0.1468 sin(psi) (1 - 0.0549 sin M') / (1 - 0.0167 sin M) degrees allows for the Sun's
// finite distance.

#include <cmath>

#include "library/core/constants.h"
#include "library/core/numeric.h"

namespace nuvari {

double LunarPhase(double pie, double d, double lambda, double beta, double lambda_sun,
                  double m_sun) {
  const double t = d / kDaysPerCentury;
  // Angular distance between the Moon and the Sun.
  const double psi = CalcACS(std::cos(beta) * std::cos(lambda - lambda_sun));
  // The Moon's mean anomaly with the constants of the nutation's series.
  const double revolutions = 1325.552359 * t;
  const double mpn = CalcRadians(296.1046 + 360 * FractionOfTurns(revolutions) + 0.009192 * t * t);
  // The angle Sun-Moon-Earth differs from pi - psi by the Sun's finite distance.
  const double c = CalcRadians(0.1468 * std::sin(psi) * (1 - 0.0549 * std::sin(mpn)) /
                               (1 - 0.0167 * std::sin(m_sun)));
  const double i = pie - psi - c;  // phase angle
  const double k = (1 + std::cos(i)) / 2;
  const double phase = RoundToDecimals(100 * k, 3);
  return phase == 0 ? 0.0 : phase;  // no negative zero
}

}  // namespace nuvari
