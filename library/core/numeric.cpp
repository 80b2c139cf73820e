#include "library/core/numeric.h"

#include <charconv>
#include <cmath>

#include "library/core/constants.h"
#include "library/core/runtime_error.h"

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

constexpr int kMaxDecimals = 9;

int ClampDecimals(int decimals) noexcept {
  return decimals < 1 ? 1 : (decimals > kMaxDecimals ? kMaxDecimals : decimals);
}

// Increments the decimal text `text` (digits and at most one point) by one unit in its last
// place; `text` has room for one more character. Returns the new length.
std::size_t IncrementLastPlace(char* text, std::size_t length) noexcept {
  for (std::size_t i = length; i-- > 0;) {
    if (text[i] == '.') continue;
    if (text[i] != '9') {
      ++text[i];
      return length;
    }
    text[i] = '0';
  }
  for (std::size_t i = length; i > 0; --i) text[i] = text[i - 1];
  text[0] = '1';
  return length + 1;
}

// The exact product a * b as hi + lo: Dekker's product over Veltkamp's halves, exact when the
// product neither overflows nor underflows (the build fuses no multiply and add).
struct ExactProduct {
  double hi;
  double lo;
};
ExactProduct MultiplyExactly(double a, double b) noexcept {
  constexpr double kSplitter = 134217729.0;  // 2^27 + 1
  const double ca = kSplitter * a;
  const double a_high = ca - (ca - a);
  const double a_low = a - a_high;
  const double cb = kSplitter * b;
  const double b_high = cb - (cb - b);
  const double b_low = b - b_high;
  const double hi = a * b;
  const double lo = ((a_high * b_high - hi) + a_high * b_low + a_low * b_high) + a_low * b_low;
  return {hi, lo};
}

// Powers of ten that a double holds exactly, for the decimals of a rounding.
constexpr double kPowersOfTen[kMaxDecimals + 1] = {1e0, 1e1, 1e2, 1e3, 1e4,
                                                   1e5, 1e6, 1e7, 1e8, 1e9};

// Below this, magnitude * 10^decimals has whole numbers for neighbours that a double holds and
// steps of at most a half, so the rounding below is exact.
constexpr double kArithmeticLimit = 4503599627370496.0;  // 2^52

// The value of RoundedDecimalText(magnitude, decimals) as a number, reached by arithmetic:
// N = magnitude * 10^decimals rounded halves away from zero on the exact product, and then
// N / 10^decimals, the nearest double to that decimal, which is the double its text reads as.
// False when the product is too large for this (the text's way is taken then).
bool RoundedMagnitudeByArithmetic(double magnitude, int decimals, double& rounded) noexcept {
  const double scale = kPowersOfTen[decimals];
  const double estimate = magnitude * scale;
  if (estimate < 0.25) {  // the exact product lies below a half: it rounds to 0
    rounded = 0;
    return true;
  }
  if (!(estimate < kArithmeticLimit)) return false;
  const ExactProduct product = MultiplyExactly(magnitude, scale);
  const double whole = std::floor(product.hi);
  // hi - whole is exact, a multiple of hi's last place (at most a half), and |lo| is at most
  // half of that place: the exact fraction hi - whole + lo reaches a half only from a fraction
  // of hi above a half, or of exactly a half with lo not negative. A fraction of hi of 0 with a
  // negative lo lies just below the whole number, which is still the nearest.
  const double fraction = product.hi - whole;
  const bool up = fraction > 0.5 || (fraction == 0.5 && product.lo >= 0);
  rounded = (up ? whole + 1 : whole) / scale;
  return true;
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

std::size_t RoundedDecimalText(double magnitude, int decimals,
                               char (&out)[kRoundedTextSize]) noexcept {
  decimals = ClampDecimals(decimals);
  // A tie is a value whose doubling at the last kept place is an odd whole number; its exact
  // text has one more decimal, a 5, which is dropped and carried upward. Every other value is
  // rounded correctly by the conversion itself.
  const double doubled = std::ldexp(magnitude, decimals + 1);
  const bool tie = doubled == std::floor(doubled) && std::fmod(doubled, 2.0) == 1.0;
  if (!tie) {
    const auto r = std::to_chars(out, out + kRoundedTextSize - 2, magnitude,
                                 std::chars_format::fixed, decimals);
    return static_cast<std::size_t>(r.ptr - out);
  }
  const auto r = std::to_chars(out, out + kRoundedTextSize - 2, magnitude, std::chars_format::fixed,
                               decimals + 1);
  const std::size_t length = static_cast<std::size_t>(r.ptr - out) - 1;  // drop the final 5
  return IncrementLastPlace(out, length);
}

double RoundToDecimals(double v, int decimals) {
  if (!std::isfinite(v) || std::fabs(v) >= kNothingToRoundFrom) return v;
  const int kept = ClampDecimals(decimals);
  double magnitude = 0;
  if (RoundedMagnitudeByArithmetic(std::fabs(v), kept, magnitude)) {
    if (magnitude == 0) return 0.0;
    return v < 0 ? -magnitude : magnitude;
  }
  char text[kRoundedTextSize];
  const std::size_t length = RoundedDecimalText(std::fabs(v), kept, text);
  std::from_chars(text, text + length, magnitude);
  if (magnitude == 0) return 0.0;  // a value that rounds to zero reads back as 0, not -0
  return v < 0 ? -magnitude : magnitude;
}

double WholeSeconds(double s) {
  if (!std::isfinite(s)) {
    ThrowOverflow(
        "a result's seconds are not a finite number and cannot be rounded to whole seconds; an "
        "input such as a time zone, longitude or angle is too large or not a number: give time "
        "zones in hours and angles in degrees of ordinary size");
  }
  return std::nearbyint(s);  // halves to the even neighbour
}

}  // namespace nuvari
