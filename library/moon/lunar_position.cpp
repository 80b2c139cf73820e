#include "library/moon/lunar_position.h"
// Reference: J. Meeus, Astronomical Formulae for Calculators, the position of the Moon: the mean
// elements L', M, M', D, F, and the series of longitude,
// latitude and horizontal parallax in D, M, M', F with the eccentricity factor E.

#include <array>
#include <cmath>
#include <cstddef>
#include <iterator>

#include "library/core/constants.h"
#include "library/core/numeric.h"
#include "library/ephemeris/sine_cosine.h"
#include "library/moon/lunar_series.h"

namespace nuvari {
namespace {

// The mean elements of the series' arguments, radians.
struct ArgumentElements {
  double elongation;  // D
  double m;           // the Sun's mean anomaly M
  double mp;          // the Moon's mean anomaly M'
  double f;           // the argument of latitude F
};

// The factors 1, E and E^2 of the terms, indexed by lunar::Factor.
struct EccentricityFactors {
  double value[3];
};
static_assert(static_cast<int>(lunar::Factor::One) == 0 &&
              static_cast<int>(lunar::Factor::E) == 1 && static_cast<int>(lunar::Factor::E2) == 2);

// A series as the sums take it, a column per quantity: the multipliers as doubles (the same
// integers, exactly), the coefficients and the index of each term's factor.
template <std::size_t N>
struct PreparedSeries {
  double d[N], m[N], mp[N], f[N];
  double coefficient[N];
  std::size_t factor[N];
};

template <std::size_t N>
constexpr PreparedSeries<N> Prepared(const lunar::SeriesTerm (&terms)[N]) {
  PreparedSeries<N> prepared{};
  for (std::size_t i = 0; i < N; ++i) {
    prepared.d[i] = terms[i].d;
    prepared.m[i] = terms[i].m;
    prepared.mp[i] = terms[i].mp;
    prepared.f[i] = terms[i].f;
    prepared.coefficient[i] = terms[i].coefficient;
    prepared.factor[i] = static_cast<std::size_t>(terms[i].factor);
  }
  return prepared;
}
constexpr auto kLongitude = Prepared(lunar::kLongitudeTerms);
constexpr auto kLatitude = Prepared(lunar::kLatitudeTerms);
constexpr auto kParallax = Prepared(lunar::kParallaxTerms);

// The arguments of every term, d D + m M + m' M' + f F in that order, radians.
template <std::size_t N>
void Arguments(const PreparedSeries<N>& series, const ArgumentElements& el, double (&x)[N]) {
  for (std::size_t i = 0; i < N; ++i) {
    x[i] = series.d[i] * el.elongation + series.m[i] * el.m + series.mp[i] * el.mp +
           series.f[i] * el.f;
  }
}

// The sum of (coefficient * factor) * trig in table order, the factor 1 multiplied in as well.
template <std::size_t N>
double Sum(const PreparedSeries<N>& series, const EccentricityFactors& ecc,
           const double (&trig)[N]) {
  double sum = 0;
  for (std::size_t i = 0; i < N; ++i) {
    sum += series.coefficient[i] * ecc.value[series.factor[i]] * trig[i];
  }
  return sum;
}

constexpr bool SameArgument(const lunar::SeriesTerm& a, const lunar::SeriesTerm& b) {
  return a.d == b.d && a.m == b.m && a.mp == b.mp && a.f == b.f;
}

// For each parallax term, the index of the longitude term of the same multiples, if any: its
// argument is formed alike, so the parallax takes the cosine of the very same value.
constexpr std::size_t kLongitudeCount = std::size(lunar::kLongitudeTerms);
constexpr std::size_t kParallaxCount = std::size(lunar::kParallaxTerms);
constexpr std::size_t kNoPartner = kLongitudeCount;
constexpr std::array<std::size_t, kParallaxCount> PartnersOfParallaxTerms() {
  std::array<std::size_t, kParallaxCount> partner{};
  for (std::size_t i = 0; i < kParallaxCount; ++i) {
    partner[i] = kNoPartner;
    for (std::size_t j = 0; j < kLongitudeCount; ++j) {
      if (SameArgument(lunar::kParallaxTerms[i], lunar::kLongitudeTerms[j])) {
        partner[i] = j;
        break;
      }
    }
  }
  return partner;
}
constexpr auto kParallaxPartner = PartnersOfParallaxTerms();

// Which longitude terms lend their argument's cosine to the parallax.
constexpr std::array<bool, kLongitudeCount> LongitudeTermsWithCosine() {
  std::array<bool, kLongitudeCount> wanted{};
  for (std::size_t p : kParallaxPartner) {
    if (p != kNoPartner) wanted[p] = true;
  }
  return wanted;
}
constexpr auto kCosineWanted = LongitudeTermsWithCosine();

// The longitude series: the sum of (coefficient * factor) * sin(argument) in table order,
// degrees; the cosines the parallax series will take are kept in `cosines`, from the same
// reduction of the argument.
double LongitudeSeries(const ArgumentElements& el, const EccentricityFactors& ecc,
                       double (&cosines)[kLongitudeCount]) {
  double x[kLongitudeCount];
  Arguments(kLongitude, el, x);
  double sines[kLongitudeCount];
  for (std::size_t i = 0; i < kLongitudeCount; ++i) {
    if (kCosineWanted[i]) {
      SineCosine(x[i], sines[i], cosines[i]);
    } else {
      sines[i] = std::sin(x[i]);
    }
  }
  return Sum(kLongitude, ecc, sines);
}

// The latitude series, the sum of (coefficient * factor) * sin(argument) in table order, degrees.
double LatitudeSeries(const ArgumentElements& el, const EccentricityFactors& ecc) {
  constexpr std::size_t n = std::size(lunar::kLatitudeTerms);
  double x[n];
  Arguments(kLatitude, el, x);
  double sines[n];
  for (std::size_t i = 0; i < n; ++i) sines[i] = std::sin(x[i]);
  return Sum(kLatitude, ecc, sines);
}

// The parallax series, the sum of (coefficient * factor) * cos(argument) in table order,
// degrees, with the cosines the longitude series kept.
double ParallaxSeries(const ArgumentElements& el, const EccentricityFactors& ecc,
                      const double (&cosines)[kLongitudeCount]) {
  double x[kParallaxCount];
  Arguments(kParallax, el, x);
  double trig[kParallaxCount];
  for (std::size_t i = 0; i < kParallaxCount; ++i) {
    const std::size_t p = kParallaxPartner[i];
    trig[i] = p != kNoPartner ? cosines[p] : std::cos(x[i]);
  }
  return Sum(kParallax, ecc, trig);
}

}  // namespace

MoonPositionResult MoonPosition(double d) {
  const double t = d / kDaysPerCentury;
  const double t2 = t * t;

  // Mean elements, degrees; the whole revolutions since 1900 are dropped, the rest is kept
  // unreduced.
  double lp = 270.434164 + 360 * FractionOfTurns(d / 27.32158213) - (0.001133 - 0.0000019 * t) * t2;
  double m = 358.475833 + 360 * FractionOfTurns(d / 365.2596407) - (0.0000033 * t + 0.00015) * t2;
  double mp = 296.104608 + 360 * FractionOfTurns(d / 27.55455094) + (0.0000144 * t + 0.009192) * t2;
  double elongation =
      350.737486 + 360 * FractionOfTurns(d / 29.53058868) - (0.001436 - 0.0000019 * t) * t2;
  double f = 11.250889 + 360 * FractionOfTurns(d / 27.21222039) - (0.0000003 * t + 0.003211) * t2;
  const double om =
      259.183275 - 360 * FractionOfTurns(d / 6798.363307) + (0.000022 * t + 0.002078) * t2;

  // Additive terms: the long-period inequalities and the node's terms.
  const double s1 = std::sin(CalcRadians(51.2 + 20.2 * t));
  // The node's sine and cosine, and those of the second argument, each from one reduction.
  const double om_radians = CalcRadians(om);
  double som, com;
  SineCosine(om_radians, som, com);
  const double g = 0.003964 * std::sin(CalcRadians(346.56 + (132.87 - 0.0091731 * t) * t));
  const double a2 = CalcRadians(om + 275.05 - 2.3 * t);
  double s2, c2;
  SineCosine(a2, s2, c2);
  lp = 0.000233 * s1 + lp + g + 0.001964 * som;
  m = m - 0.001778 * s1;
  mp = 0.000817 * s1 + mp + g + 0.002541 * som;
  f = f + g - 0.024691 * som - 0.004328 * s2;
  elongation = 0.002011 * s1 + elongation + g + 0.001964 * som;

  // Eccentricity of the Earth's orbit as it scales the terms in M.
  const double e = 1 - (0.00000752 * t + 0.002495) * t;
  const EccentricityFactors ecc{{1.0, e, e * e}};

  lp = CalcRadians(lp);
  m = CalcRadians(m);
  elongation = CalcRadians(elongation);
  f = CalcRadians(f);
  mp = CalcRadians(mp);
  const ArgumentElements el{elongation, m, mp, f};

  MoonPositionResult result;
  // Into 0..6.283185308 by whole turns: while below 0 add one, then while above subtract one.
  double cosines[kLongitudeCount];
  result.lambda =
      ReduceIntoTurnRaisingFirst(lp + CalcRadians(LongitudeSeries(el, ecc, cosines)), kFullTurn);

  const double b = LatitudeSeries(el, ecc);
  const double w1 = 0.0004664 * com;
  const double w2 = 0.0000754 * c2;
  result.beta = (1 - w1 - w2) * CalcRadians(b);

  const double p = 0.950724 + ParallaxSeries(el, ecc, cosines);
  result.parallax = CalcRadians(p);
  return result;
}

double MoonDistance(double parallax) { return 6378.14 / std::sin(parallax); }

double MoonApparentDiameter(double distance) {
  const double rho = distance / 384401;  // in units of the mean distance
  return 0.5181 / rho;
}

}  // namespace nuvari
