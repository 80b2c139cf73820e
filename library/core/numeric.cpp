#include "library/core/numeric.h"

#include <cmath>

#include "library/core/constants.h"

namespace nuvari {
namespace {

// Beyond this many turns out of range the turn-by-turn steps are not taken: they would never
// end for a value so large that adding a turn changes nothing.
constexpr double kLongestStepwiseReduction = 64;

// The guard of both reductions. True when x is final: not finite, or a whole number of turns
// beyond the stepwise range (the steps would end at the turn from above, at 0 from below);
// otherwise x is left within the stepwise range.
bool FinishedBeforeSteps(double& x, double turn) noexcept {
  if (!std::isfinite(x)) return true;
  if (std::fabs(x) > kLongestStepwiseReduction * turn) {
    const double rest = std::fmod(x, turn);
    if (rest == 0) {
      x = x > 0 ? turn : 0.0;
      return true;
    }
    x = rest;
  }
  return false;
}

}  // namespace

double Sgn(double v) noexcept {
  if (v < 0) return -1.0;
  if (v > 0) return 1.0;
  if (v == 0) return 0.0;
  return v;  // not-a-number
}

double CalcRadians(double x) noexcept { return x * kRadiansPerDegree; }

double CalcDegrees(double w) noexcept { return w * kDegreesPerRadian; }

double CalcASN(double w) noexcept { return std::atan(w / (std::sqrt(1 - w * w) + 1e-20)); }

double CalcACS(double w) noexcept { return 1.570796327 - CalcASN(w); }

double CalcITG(double w, double Flag0) noexcept {
  // An infinity is its own integer part; as written, Sgn(w - Int(w)) would be the sign of
  // infinity less infinity, which is no sign at all.
  if (std::isinf(w)) return w;
  // Evaluated as written, left to right: the correction is non-zero only for a negative w that
  // is not whole.
  return Int(w) + Sgn(w) * Flag0 * Int((Sgn(w) - 1) / 2) * Sgn(w - Int(w));
}

double CalcLif(double w) noexcept {
  if (w > 0) return Int(w);
  if (w == 0) return -1.0;
  if (w < 0) {
    const double whole = Int(w);
    return whole == w ? w - 1 : whole;
  }
  return w;  // not-a-number
}

double Log10(double x) noexcept { return std::log(x) / std::log(10.0); }

double ConvertToDecimal(double xs, double xm, double xd) noexcept {
  // A negative zero is not negative here; a not-a-number part counts as not "all >= 0".
  const double s = (xd >= 0 && xm >= 0 && xs >= 0) ? 1.0 : -1.0;
  return s * (std::fabs(xd) + (std::fabs(xs) / 60 + std::fabs(xm)) / 60);
}

void ConvertFromDecimal(double x, double& xs, double& xm, double& xd) noexcept {
  const double s = Sgn(x);
  const double a = std::fabs(x);
  double whole = Int(a);
  const double m = (a - whole) * 60;
  double minutes = Int(m);
  double seconds = Int((m - minutes) * 600 + 0.5) / 10;
  // Seconds rounded up to a full minute carry, and minutes that reach 60 carry again.
  if (CarrySixty(seconds)) minutes = minutes + 1;
  if (CarrySixty(minutes)) whole = whole + 1;
  if (s == -1) whole = -whole;  // -1 < x < 0 gives a minus zero
  xd = whole;
  xm = minutes;
  xs = seconds;
}

double ReduceOnce(double v, double modulus) noexcept {
  if (v < 0) v = v + modulus;
  if (v > modulus) v = v - modulus;
  return v;
}

double ReduceIntoTurnRaisingFirst(double x, double turn) noexcept {
  if (FinishedBeforeSteps(x, turn)) return x;
  while (x < 0) x = x + turn;
  while (x > turn) x = x - turn;
  return x;
}

double ReduceIntoTurnLoweringFirst(double x, double turn) noexcept {
  if (FinishedBeforeSteps(x, turn)) return x;
  while (x > turn) x = x - turn;
  while (x < 0) x = x + turn;
  return x;
}

}  // namespace nuvari
