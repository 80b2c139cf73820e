#include "library/ephemeris/kepler.h"
// Method: Kepler's equation E - e sin E = M solved by Newton's iteration from E = M; the true
// anomaly from tan(nu / 2) = sqrt((1 + e) / (1 - e)) tan(E / 2).

#include <cmath>

#include "library/core/constants.h"
#include "library/core/numeric.h"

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
  // or a step count past the bound ends the iteration with the last E.
  for (int step = 0; step < kMaxKeplerSteps; ++step) {
    double d = E - e * std::sin(E) - M;
    if (std::fabs(d) < 1e-10 || !std::isfinite(d)) break;
    d = d / (1 - e * std::cos(E));
    if (!std::isfinite(d)) break;
    E = E - d;
  }
  KeplerSolution solution{};
  solution.E = E;
  solution.nu = 2 * std::atan(std::sqrt((1 + e) / (1 - e)) * std::tan(E / 2));
  return solution;
}

}  // namespace nuvari
