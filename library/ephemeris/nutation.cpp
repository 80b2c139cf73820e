#include "library/ephemeris/nutation.h"
// Reference: J. Meeus, Astronomical Formulae for Calculators, nutation: the 13 terms in longitude
// and 9 in obliquity, in the Sun's and the Moon's mean longitudes and anomalies and the Moon's
// node, with elements in Julian centuries from 1900 January 0.5.

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "library/core/constants.h"
#include "library/core/numeric.h"
#include "library/ephemeris/sine_cosine.h"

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
// included); a multiple of -1 subtracts the element. The elements present and their multiples
// (as doubles, the same integers exactly) are listed at compile time.
struct ArgumentRecipe {
  std::size_t count;
  std::size_t element[5];
  double multiple[5];
};

constexpr ArgumentRecipe RecipeOf(const NutationTerm& term) noexcept {
  const std::int8_t k[5] = {term.l, term.lp, term.m, term.mp, term.omega};
  ArgumentRecipe recipe{};
  for (std::size_t i = 0; i < 5; ++i) {
    if (k[i] == 0) continue;
    recipe.element[recipe.count] = i;
    recipe.multiple[recipe.count] = k[i];
    ++recipe.count;
  }
  return recipe;
}

template <std::size_t N>
constexpr std::array<ArgumentRecipe, N> RecipesOf(const NutationTerm (&terms)[N]) noexcept {
  std::array<ArgumentRecipe, N> recipes{};
  for (std::size_t i = 0; i < N; ++i) recipes[i] = RecipeOf(terms[i]);
  return recipes;
}
constexpr auto kLongitudeRecipes = RecipesOf(kLongitudeNutation);
constexpr bool EveryTermTakesAnElement() {
  for (const ArgumentRecipe& r : kLongitudeRecipes) {
    if (r.count == 0) return false;
  }
  return true;
}
static_assert(EveryTermTakesAnElement());

double ArgumentOf(const ArgumentRecipe& recipe, const NutationElements& e) noexcept {
  double sum = recipe.multiple[0] * e.value[recipe.element[0]];
  for (std::size_t j = 1; j < recipe.count; ++j) {
    sum = sum + recipe.multiple[j] * e.value[recipe.element[j]];
  }
  return sum;
}

// Whether two terms take the same argument: the same multiples of every element.
constexpr bool SameArgument(const NutationTerm& a, const NutationTerm& b) noexcept {
  return a.l == b.l && a.lp == b.lp && a.m == b.m && a.mp == b.mp && a.omega == b.omega;
}

// For each obliquity term, the index of the longitude term of the same argument, whose cosine it
// takes: the arguments are formed alike, so the cosine is that of the very same value.
constexpr std::size_t kNoPartner = std::size(kLongitudeNutation);
constexpr std::array<std::size_t, std::size(kObliquityNutation)> PartnersOfObliquityTerms() {
  std::array<std::size_t, std::size(kObliquityNutation)> partner{};
  for (std::size_t i = 0; i < std::size(kObliquityNutation); ++i) {
    partner[i] = kNoPartner;
    for (std::size_t j = 0; j < std::size(kLongitudeNutation); ++j) {
      if (SameArgument(kObliquityNutation[i], kLongitudeNutation[j])) {
        partner[i] = j;
        break;
      }
    }
  }
  return partner;
}
constexpr auto kObliquityPartner = PartnersOfObliquityTerms();
constexpr bool EveryObliquityTermHasPartner() {
  for (std::size_t p : kObliquityPartner) {
    if (p == kNoPartner) return false;
  }
  return true;
}
static_assert(EveryObliquityTermHasPartner());

// The longitude series in its listed order, arc seconds. With `cosines`, the cosines of the
// arguments that the obliquity series takes are kept there too, from the same reduction.
double LongitudeSeries(const NutationElements& e, double T, double* cosines) noexcept {
  bool wanted[std::size(kLongitudeNutation)] = {};
  if (cosines != nullptr) {
    for (std::size_t p : kObliquityPartner) wanted[p] = true;
  }
  constexpr std::size_t n = std::size(kLongitudeNutation);
  double x[n];
  for (std::size_t i = 0; i < n; ++i) x[i] = ArgumentOf(kLongitudeRecipes[i], e);
  double sines[n];
  for (std::size_t i = 0; i < n; ++i) {
    if (wanted[i]) {
      SineCosine(x[i], sines[i], cosines[i]);
    } else {
      sines[i] = std::sin(x[i]);
    }
  }
  double sum = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const NutationTerm& term = kLongitudeNutation[i];
    sum = sum + (term.c0 + term.c1 * T) * sines[i];
  }
  return sum;
}

}  // namespace

NutationAngles Nutation(double D) {
  const double T = D / kDaysPerCentury;
  const NutationElements e = NutationElementsAt(T);
  double cosines[std::size(kLongitudeNutation)] = {};
  const double longitude = LongitudeSeries(e, T, cosines);
  double obliquity = 0;
  for (std::size_t i = 0; i < std::size(kObliquityNutation); ++i) {
    const NutationTerm& term = kObliquityNutation[i];
    obliquity = obliquity + (term.c0 + term.c1 * T) * cosines[kObliquityPartner[i]];
  }
  return NutationAngles{longitude / 3600, obliquity / 3600};
}

double NutationInLongitude(double D) {
  const double T = D / kDaysPerCentury;
  return LongitudeSeries(NutationElementsAt(T), T, nullptr) / 3600;
}

}  // namespace nuvari
