#include "library/planets/appearance.h"
// Method: the elongation from cos E = -cos(beta) cos(lambda - L) with L the Earth's
// heliocentric longitude; the phase angle from the triangle Sun-planet-Earth by the law of
// cosines; the illuminated fraction (1 + cos(lambda - l')) / 2; the magnitude 5 log10(r Delta)
// + V0 with a phase term per planet, Saturn's by its own rule.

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

double VisualMagnitude(Planet planet, double r1, double delta1, double v0, double i,
                       double k) noexcept {
  const double x = i / 100;
  double f = 0;
  switch (planet) {
    case Planet::kMercury:
      f = ((x * 3.8) - std::pow(x, 2) * 2.73) + std::pow(x, 3) * 2.0;
      break;
    case Planet::kVenus:
      f = (std::pow(x, 2) * 2.39 + x * 0.09) - std::pow(x, 3) * 0.65;
      break;
    case Planet::kMars:
      f = 0.016 * i;
      break;
    case Planet::kJupiter:
      f = 0.005 * i;
      break;
    case Planet::kSaturn:
      // Saturn's rule stands on its own, from the distances and the lit fraction.
      return (5 * std::log((delta1 * r1 / 0.000174) / std::sqrt(k)) / 2.30259 - 27.4) - 1.0;
    case Planet::kUranus:
      f = 0.001 * i;
      break;
    case Planet::kNeptune:
    case Planet::kPluto:
      f = 0;  // no phase term
      break;
  }
  return ((5 * Log10(r1 * delta1)) + v0) + f;
}

}  // namespace nuvari
