#include "library/ephemeris/nutation.h"
// Reference: J. Meeus, Astronomical Formulae for Calculators, nutation: the 13 terms in longitude
// and 9 in obliquity, in the Sun's and the Moon's mean longitudes and anomalies and the Moon's
// node, with elements in Julian centuries from 1900 January 0.5.

#include <cmath>
#include <cstdint>
#include <iterator>

#include "library/core/constants.h"
#include "library/core/numeric.h"

namespace nuvari {
namespace {

// Whole revolutions per century, reduced to the fraction of a turn and expressed in degrees.
double Frac360(double x) noexcept { return FractionOfTurns(x) * 360; }

// clang-format off
// Nutation series: coefficient (c0 + c1 T) arc seconds times the sine or cosine of an argument,
// the argument an integer combination of the mean elements L (the Sun's mean longitude), L'
// (the Moon's), M, M' (their mean anomalies) and Omega (the Moon's node).
struct NutationTerm { double c0; double c1; std::int8_t l, lp, m, mp, omega; };

inline constexpr NutationTerm kLongitudeNutation[] = {
  //  c0         c1 (per century)   L   L'  M   M'  Omega: sine of
  {  -17.2327,  -0.01737,           0,  0,  0,  0,  1 },
  {  -1.2729,   -0.00013,           2,  0,  0,  0,  0 },
  {   0.2088,    0,                 0,  0,  0,  0,  2 },
  {  -0.2037,    0,                 0,  2,  0,  0,  0 },
  {   0.1261,   -0.00031,           0,  0,  1,  0,  0 },
  {   0.0675,    0,                 0,  0,  0,  1,  0 },
  {  -0.0497,    0.00012,           2,  0,  1,  0,  0 },
  {  -0.0342,    0,                 0,  2,  0,  0, -1 },
  {  -0.0261,    0,                 0,  2,  0,  1,  0 },
  {   0.0214,    0,                 2,  0, -1,  0,  0 },
  {  -0.0149,    0,                 2, -2,  0,  1,  0 },
  {   0.0124,    0,                 2,  0,  0,  0, -1 },
  {   0.0114,    0,                 0,  2,  0, -1,  0 },
};
inline constexpr NutationTerm kObliquityNutation[] = {
  //  c0         c1 (per century)   L   L'  M   M'  Omega: cosine of
  {   9.21,      0.00091,           0,  0,  0,  0,  1 },
  {   0.5522,   -0.00029,           2,  0,  0,  0,  0 },
  {  -0.0904,    0,                 0,  0,  0,  0,  2 },
  {   0.0884,    0,                 0,  2,  0,  0,  0 },
  {   0.0216,    0,                 2,  0,  1,  0,  0 },
  {   0.0183,    0,                 0,  2,  0,  0, -1 },
  {   0.0113,    0,                 0,  2,  0,  1,  0 },
  {  -0.0093,    0,                 2,  0, -1,  0,  0 },
  {  -0.0066,    0,                 2,  0,  0,  0, -1 },
};
// clang-format on
static_assert(std::size(kLongitudeNutation) == 13);
static_assert(std::size(kObliquityNutation) == 9);

// The nutation's own mean elements L, L', M, M', Omega, radians.
struct NutationElements {
  double value[5];
};

NutationElements NutationElementsAt(double T) noexcept {
  const double T2 = T * T;
  const double L = 0.000303 * T2 + 279.6967 + Frac360(100.0021358 * T);
  const double Lp = 270.4342 - 0.001133 * T2 + Frac360(1336.855231 * T);
  const double M = 358.4758 - 0.00015 * T2 + Frac360(99.99736056 * T);
  const double Mp = 0.009192 * T2 + 296.1046 + Frac360(1325.552359 * T);
  const double Omega = 0.002078 * T2 + 259.1833 - Frac360(5.372616667 * T);
  return NutationElements{
      {CalcRadians(L), CalcRadians(Lp), CalcRadians(M), CalcRadians(Mp), CalcRadians(Omega)}};
}

// The argument of a term: its multiples of the elements added in the order L, L', M, M', Omega,
// starting from the first one present (so a lone element keeps its own value, sign of zero
// included); a multiple of -1 subtracts the element.
double ArgumentOf(const NutationTerm& term, const NutationElements& e) noexcept {
  const std::int8_t k[5] = {term.l, term.lp, term.m, term.mp, term.omega};
  double sum = 0;
  bool started = false;
  for (std::size_t i = 0; i < 5; ++i) {
    if (k[i] == 0) continue;
    const double part = k[i] * e.value[i];
    sum = started ? sum + part : part;
    started = true;
  }
  return sum;
}

// Sums a nutation series in its listed order, arc seconds.
template <std::size_t N, class Function>
double SumNutation(const NutationTerm (&terms)[N], const NutationElements& e, double T,
                   Function trig) noexcept {
  double sum = 0;
  for (const NutationTerm& term : terms) {
    sum = sum + (term.c0 + term.c1 * T) * trig(ArgumentOf(term, e));
  }
  return sum;
}

}  // namespace

NutationAngles Nutation(double D) {
  const double T = D / kDaysPerCentury;
  const NutationElements e = NutationElementsAt(T);
  const double longitude =
      SumNutation(kLongitudeNutation, e, T, [](double x) { return std::sin(x); });
  const double obliquity =
      SumNutation(kObliquityNutation, e, T, [](double x) { return std::cos(x); });
  return NutationAngles{longitude / 3600, obliquity / 3600};
}

}  // namespace nuvari
