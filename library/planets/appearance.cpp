#include "library/planets/appearance.h"

#include <cmath>

#include "library/core/numeric.h"

namespace nuvari {

double ElongationDegrees(double cos_beta, double lambda, double LE) noexcept {
  return CalcDegrees(CalcACS((-1 * cos_beta) * std::cos(lambda - LE)));
}

double AngularSizeArcSeconds(double theta0, double delta) noexcept { return theta0 / delta; }

double IlluminatedFraction(double lambda, double l_prime) noexcept {
  return (1 + std::cos(lambda - l_prime)) * 0.5;
}

double PhaseAngle(double r1, double delta1, double R) noexcept {
  return CalcDegrees(
      CalcACS(((std::pow(r1, 2) + std::pow(delta1, 2)) - std::pow(R, 2)) / (2 * r1 * delta1)));
}

double VisualMagnitude(int planet, double r1, double delta1, double v0, double i,
                       double k) noexcept {
  const double x = i / 100;
  double f = 0;
  switch (planet) {
    case 1:
      f = ((x * 3.8) - std::pow(x, 2) * 2.73) + std::pow(x, 3) * 2.0;
      break;
    case 2:
      f = (std::pow(x, 2) * 2.39 + x * 0.09) - std::pow(x, 3) * 0.65;
      break;
    case 3:
      f = 0.016 * i;
      break;
    case 4:
      f = 0.005 * i;
      break;
    case 5:
      // Saturn's rule stands on its own, from the distances and the lit fraction.
      return (5 * std::log((delta1 * r1 / 0.000174) / std::sqrt(k)) / 2.30259 - 27.4) - 1.0;
    case 6:
      f = 0.001 * i;
      break;
    default:
      f = 0;  // Neptune and Pluto: no phase term
      break;
  }
  return ((5 * Log10(r1 * delta1)) + v0) + f;
}

}  // namespace nuvari
