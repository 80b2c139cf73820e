#include "library/ephemeris/kepler.h"
// Method: Kepler's equation E - e sin E = M solved by Newton's iteration from E = M; the true
// anomaly from tan(nu / 2) = sqrt((1 + e) / (1 - e)) tan(E / 2).

#include <cmath>

#include "library/core/constants.h"
#include "library/core/numeric.h"
#include "library/ephemeris/sine_cosine.h"

namespace nuvari {
namespace {

// Kepler's iteration converges in a handful of steps for any orbit of the theories; the bound
// only ends it for inputs that cannot converge (e >= 1, NaN, enormous anomalies).
constexpr int kMaxKeplerSteps = 100;

}  // namespace

KeplerSolution SolveKepler(double M, double e) {
  M = RemoveWholeTurns(M, kFullTurn);
  double E = M;
  // Newton's steps until the residual is below 1e-10 radians; a residual that is not finite
  // or a step count past the bound ends the iteration with the last E. The sine and cosine of
  // each E are taken together; those of the last one are kept when the iteration ends on it.
  double sin_E = 0;
  double cos_E = 0;
  bool cos_of_last_E = false;
  for (int step = 0; step < kMaxKeplerSteps; ++step) {
    SineCosine(E, sin_E, cos_E);
    cos_of_last_E = true;
    double d = E - e * sin_E - M;
    if (std::fabs(d) < 1e-10 || !std::isfinite(d)) break;
    d = d / (1 - e * cos_E);
    if (!std::isfinite(d)) break;
    E = E - d;
    cos_of_last_E = false;
  }
  KeplerSolution solution{};
  solution.E = E;
  solution.cos_E = cos_of_last_E ? cos_E : std::cos(E);
  solution.nu = 2 * std::atan(std::sqrt((1 + e) / (1 - e)) * std::tan(E / 2));
  return solution;
}

}  // namespace nuvari
