#pragma once
// Kepler's equation, shared by the solar and planetary theories.

namespace nuvari {

struct KeplerSolution {
  double E;      // eccentric anomaly, radians
  double cos_E;  // its cosine
  double nu;     // true anomaly, radians
};
// M mean anomaly in radians (reduced here), e the eccentricity (0 <= e < 1). Newton's iteration
// to a residual below 1e-10; it ends after at most 100 steps or at a residual that is not finite,
// so e >= 1, NaN, infinities and enormous anomalies return (with meaningless values).
KeplerSolution SolveKepler(double M, double e);

}  // namespace nuvari
