#pragma once
// Numeric helpers: angle units, inverse sine and cosine, integer parts, common logarithm,
// sexagesimal triples and the roundings of results to decimals and to whole seconds. None reads
// state, and only WholeSeconds fails; not-a-number and infinities flow through the others.
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace nuvari {

// The largest integer not greater than v: Int(2.7) = 2, Int(-2.7) = -3; Int(-0.0) = -0.0;
// infinities and not-a-number as they are. The floor of the C library, bit for bit, but inline:
// the ephemerides take it hundreds of times a call, and a baseline x86-64 build makes every
// std::floor a call.
inline double Int(double v) noexcept {
  constexpr double kFirstWholeOnly = 4503599627370496.0;  // 2^52: from here every double is whole
  if (!(std::fabs(v) < kFirstWholeOnly)) return v;
  // Truncation is exact here; a negative value with a fraction lies one below it. The sign of
  // the argument is kept on a zero result (-0.0 gives -0.0).
  double whole = static_cast<double>(static_cast<std::int64_t>(v));
  if (whole > v) whole = whole - 1;
  return std::copysign(whole, v);
}
// -1, 0 or 1 by the sign of v; not-a-number stays not-a-number.
double Sgn(double v) noexcept;

// The fraction of a number of revolutions, 0 <= result < 1 also for negative counts (Int is
// the floor): the mean motions of the theories reduced to the part of a turn.
inline double FractionOfTurns(double revolutions) noexcept {
  return revolutions - Int(revolutions);
}
// x less its whole turns of `turn` (the integer part as Int takes it), as the mean anomalies of
// Kepler's equation and the perturbation arguments are reduced.
inline double RemoveWholeTurns(double x, double turn) noexcept { return x - Int(x / turn) * turn; }

// The sexagesimal carry: a field (seconds or minutes) that has reached 60 becomes 0, and the
// caller adds one to the next larger field, each in its own way (the whole units' magnitude,
// the hour). True when it carried.
inline bool CarrySixty(double& field) noexcept {
  if (field != 60) return false;
  field = 0;
  return true;
}

// Degrees to radians with the ten-digit factor 0.01745329252 (not pi/180).
double CalcRadians(double x) noexcept;
// Radians to degrees with the ten-digit factor 57.29577951 (not 180/pi).
double CalcDegrees(double w) noexcept;
// Inverse sine, radians; 1e-20 keeps w = +-1 away from a division by zero.
double CalcASN(double w) noexcept;
// Inverse cosine, radians: 1.570796327 - CalcASN(w).
double CalcACS(double w) noexcept;
// Integer part of w; Flag0 is added to Int(w) for a negative w that is not whole.
double CalcITG(double w, double Flag0) noexcept;
// Integer part as the inverse calendar conversion needs it: w - 1 <= result <= w.
double CalcLif(double w) noexcept;
// Common logarithm: ln(x) / ln(10).
double Log10(double x) noexcept;

// Sexagesimal triple (seconds xs, minutes xm, whole units xd) to a decimal value; any negative
// part makes the whole value negative.
double ConvertToDecimal(double xs, double xm, double xd) noexcept;
// Decimal value x to whole units xd (carrying the sign), minutes xm and seconds xs to tenths.
void ConvertFromDecimal(double x, double& xs, double& xm, double& xd) noexcept;

// x brought into 0..turn a turn at a time, as the theories reduce their angles: the raising
// form adds the turn while x is below 0 and then subtracts it while x is above the turn; the
// lowering form subtracts first and adds after. Ordinary values take exactly those steps, so a
// value of exactly one turn stays. A value more than 64 turns out of range (only an absurd
// instant or element gives one) is first reduced by the remainder, whole turns giving the turn
// from above and 0 from below as the steps would, so that no loop runs long; not-a-number and
// infinities come back as they are.
double ReduceIntoTurnRaisingFirst(double x, double turn) noexcept;
double ReduceIntoTurnLoweringFirst(double x, double turn) noexcept;

// One step each way: below 0 add the modulus, then above it subtract it, so a value of exactly
// the modulus stays (24 hours, a turn).
double ReduceOnce(double v, double modulus) noexcept;

// Rounding to decimals, halves away from zero, judged on the exact binary value: what the masks
// of the result texts show and what the results rounded to decimals hold.
//
// From this magnitude on a double is a whole number many times over (2^56 < 1e17): a rounding
// to decimals has nothing to round, and takes the value as it is.
inline constexpr double kNothingToRoundFrom = 1e17;
inline constexpr std::size_t kRoundedTextSize = 64;

// The fixed decimal text of `magnitude` (finite, 0 <= magnitude < kNothingToRoundFrom) rounded
// to `decimals` decimals (brought into 1..9): "32.57280", "0.10000". Returns its length.
std::size_t RoundedDecimalText(double magnitude, int decimals,
                               char (&out)[kRoundedTextSize]) noexcept;

// v rounded to `decimals` decimals as RoundedDecimalText writes it, and read back: the nearest
// double of that decimal; a value that rounds to zero gives 0 (not -0). Infinities,
// not-a-number and magnitudes of kNothingToRoundFrom or more come back as given.
double RoundToDecimals(double v, int decimals);

// Seconds rounded to a whole number, halves to the even neighbour.
//   Fails:     overflow for seconds that are not a number or infinite (from a value that is
//              not-a-number or infinite): they cannot become a whole number, as no such value
//              converts to an integer.
double WholeSeconds(double s);

}  // namespace nuvari
