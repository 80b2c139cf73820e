#include "library/moon/lunar_position.h"
// Reference: J. Meeus, Astronomical Formulae for Calculators, the position of the Moon: the mean
// elements L', M, M', D, F, and the series of longitude,
// latitude and horizontal parallax in D, M, M', F with the eccentricity factor E.

#include <cmath>
#include <span>

#include "library/core/constants.h"
#include "library/core/numeric.h"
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

struct EccentricityFactors {
  double e;
  double e2;
};

double FactorValue(lunar::Factor factor, const EccentricityFactors& ecc) {
  switch (factor) {
    case lunar::Factor::E:
      return ecc.e;
    case lunar::Factor::E2:
      return ecc.e2;
    case lunar::Factor::One:
      break;
  }
  return 1.0;
}

double Argument(const lunar::SeriesTerm& term, const ArgumentElements& el) {
  return term.d * el.elongation + term.m * el.m + term.mp * el.mp + term.f * el.f;
}

// Sum of (coefficient * factor) * trig(argument) in table order, degrees.
template <class Trig>
double SumSeries(std::span<const lunar::SeriesTerm> terms, const ArgumentElements& el,
                 const EccentricityFactors& ecc, Trig trig) {
  double sum = 0;
  for (const lunar::SeriesTerm& term : terms) {
    sum += term.coefficient * FactorValue(term.factor, ecc) * trig(Argument(term, el));
  }
  return sum;
}

double Sine(double a) { return std::sin(a); }
double Cosine(double a) { return std::cos(a); }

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
  double om = 259.183275 - 360 * FractionOfTurns(d / 6798.363307) + (0.000022 * t + 0.002078) * t2;

  // Additive terms: the long-period inequalities and the node's terms.
  const double s1 = std::sin(CalcRadians(51.2 + 20.2 * t));
  const double som = std::sin(CalcRadians(om));
  const double g = 0.003964 * std::sin(CalcRadians(346.56 + (132.87 - 0.0091731 * t) * t));
  const double a2 = CalcRadians(om + 275.05 - 2.3 * t);
  const double s2 = std::sin(a2);
  lp = 0.000233 * s1 + lp + g + 0.001964 * som;
  m = m - 0.001778 * s1;
  mp = 0.000817 * s1 + mp + g + 0.002541 * som;
  f = f + g - 0.024691 * som - 0.004328 * s2;
  elongation = 0.002011 * s1 + elongation + g + 0.001964 * som;

  // Eccentricity of the Earth's orbit as it scales the terms in M.
  EccentricityFactors ecc;
  ecc.e = 1 - (0.00000752 * t + 0.002495) * t;
  ecc.e2 = ecc.e * ecc.e;

  lp = CalcRadians(lp);
  m = CalcRadians(m);
  om = CalcRadians(om);
  elongation = CalcRadians(elongation);
  f = CalcRadians(f);
  mp = CalcRadians(mp);
  const ArgumentElements el{elongation, m, mp, f};

  MoonPositionResult result;
  // Into 0..6.283185308 by whole turns: while below 0 add one, then while above subtract one.
  result.lambda = ReduceIntoTurnRaisingFirst(
      lp + CalcRadians(SumSeries(lunar::kLongitudeTerms, el, ecc, Sine)), kFullTurn);

  const double b = SumSeries(lunar::kLatitudeTerms, el, ecc, Sine);
  const double w1 = 0.0004664 * std::cos(om);
  const double w2 = 0.0000754 * std::cos(a2);
  result.beta = (1 - w1 - w2) * CalcRadians(b);

  const double p = 0.950724 + SumSeries(lunar::kParallaxTerms, el, ecc, Cosine);
  result.parallax = CalcRadians(p);
  return result;
}

double MoonDistance(double parallax) { return 6378.14 / std::sin(parallax); }

double MoonApparentDiameter(double distance) {
  const double rho = distance / 384401;  // in units of the mean distance
  return 0.5181 / rho;
}

}  // namespace nuvari
