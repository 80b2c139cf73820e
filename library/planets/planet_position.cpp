#include "library/planets/planet_position.h"
// Method: heliocentric place from the mean elements (mean longitude, perihelion, eccentricity,
// inclination, node, semi-major axis) through Kepler's equation and the perturbations, reduced
// to the ecliptic; geocentric place from the Sun's geometric position.

#include <cmath>
#include <cstdio>
#include <string>

#include "library/core/constants.h"
#include "library/core/numeric.h"
#include "library/core/runtime_error.h"
#include "library/ephemeris/kepler.h"
#include "library/ephemeris/sine_cosine.h"
#include "library/ephemeris/solar_position.h"
#include "library/planets/instant_steps.h"
#include "library/planets/perturbations.h"

namespace nuvari {
namespace {

constexpr double kLightDaysPerAu = 0.005775518;
// The constant of the annual aberration of the planets' places, radians.
constexpr double kAberrationRadians = 0.000099387;

// An orbit that Kepler's equation can solve: 0 <= e < 1, and not zero where the corrections
// divide by it.
void CheckEccentricity(Planet planet, double e, const char* which) {
  const bool divides_by_e = planet >= Planet::kJupiter && planet <= Planet::kNeptune;
  if (e >= 0 && e < 1 && !(divides_by_e && e == 0)) return;
  char value[32];
  std::snprintf(value, sizeof(value), "%.9g", e);
  ThrowInvalidCall(std::string("an orbit needs an eccentricity 0 <= e < 1") +
                   (divides_by_e ? " and e > 0" : "") + ", but Planet.dat gives " +
                   PlanetName(NumberOf(planet)) + " " + which + " of " + value +
                   " at this instant; give a date and a time zone Ptz that make an instant within "
                   "some thousands of years of the present, or restore Planet.dat from the "
                   "library's installation");
}

// The results of one pass of the orbit computation.
struct PassResult {
  double l_prime;  // heliocentric longitude, radians
  double psi;      // heliocentric latitude, radians
  double r;        // radius vector, astronomical units
  double r_prime;  // radius vector projected on the ecliptic
  double x;        // l' - LE
  double delta;    // distance from the Earth
  double sin_psi;  // the sines and cosines of psi and x, which the geocentric step takes again
  double cos_psi;
  double sin_x;
  double cos_x;
};

// The sine and the cosine of a planet's inclination, the same in both passes.
struct Inclination {
  double sin;
  double cos;
};

Inclination InclinationOf(const PlanetElements& elements) noexcept {
  Inclination inclination{};
  SineCosine(CalcRadians(elements.inclination), inclination.sin, inclination.cos);
  return inclination;
}

// One pass. `fixed` holds the corrections of a planet whose corrections do not follow the mean
// anomalies, computed once for both passes; null for Mercury to Mars, whose corrections the pass
// computes from its own anomalies.
PassResult RunPass(double pie, double T, Planet planet, const ElementTable& table, double tau,
                   double ME, double LE, double R, const Inclination& inclination,
                   const Perturbations* fixed) {
  const auto k = static_cast<std::size_t>(NumberOf(planet));
  const PlanetElements& el = table.planet[k];
  MeanAnomalies m;
  ComputeMeanAnomalies(table, tau, m, ElementsTakenBy(planet));
  const Perturbations p = fixed != nullptr ? *fixed : ComputePerturbations(planet, T, m, ME, el.e);

  const double e = el.e + p.de;
  CheckEccentricity(planet, e, "a corrected eccentricity");
  const double M = m[k] + p.dM;
  const double nu = SolveKepler(M, e).nu;
  double r = ((el.a + p.da) * (1 - e * e)) / (e * std::cos(nu) + 1);
  const double l = CalcRadians((CalcDegrees(nu) + el.perihelion) + CalcDegrees(p.dL - p.dM));
  const double node = CalcRadians(el.node);
  const double u = l - node;
  r = r + p.dr;
  const double psi = CalcASN(std::sin(u) * inclination.sin) + p.dbeta;
  const double cos_u = std::cos(u);
  double l_prime =
      std::atan((std::sin(u) * inclination.cos) / cos_u) + node + CalcRadians(p.dlambda);
  if (cos_u < 0) l_prime = l_prime + pie;
  l_prime = ReduceIntoTurnLoweringFirst(l_prime, kFullTurn);

  PassResult pass;
  pass.l_prime = l_prime;
  pass.psi = psi;
  pass.r = r;
  SineCosine(psi, pass.sin_psi, pass.cos_psi);
  pass.r_prime = r * pass.cos_psi;
  pass.x = l_prime - LE;
  SineCosine(pass.x, pass.sin_x, pass.cos_x);
  pass.delta = std::sqrt((R * R + r * r) - 2 * R * r * pass.cos_psi * pass.cos_x);
  return pass;
}

}  // namespace

PlanetPosition ComputePlanetPosition(double pie, double D, Planet planet,
                                     const ElementTable& table) {
  const double T = D / kDaysPerCentury;
  CheckEccentricity(planet, table.planet[static_cast<std::size_t>(NumberOf(planet))].e,
                    "an eccentricity");

  const SolarPositionResult sun = StepsAtInstant(D).sun;
  const double ME = CalcRadians(sun.M);
  const double R = sun.R;
  const double LE = sun.lambda + pie;

  PlanetPosition out{};
  out.LE = LE;
  out.R = R;
  // The corrections of Jupiter to Neptune (and Pluto's none) are the same in both passes.
  Perturbations fixed;
  const Perturbations* shared = nullptr;
  if (!PerturbationsFollowAnomalies(planet)) {
    const MeanAnomalies unused{};
    fixed = ComputePerturbations(planet, T, unused, ME,
                                 table.planet[static_cast<std::size_t>(NumberOf(planet))].e);
    shared = &fixed;
  }
  // First pass at the instant of the call, second at the instant less the light-time.
  const Inclination inclination =
      InclinationOf(table.planet[static_cast<std::size_t>(NumberOf(planet))]);
  const PassResult first = RunPass(pie, T, planet, table, 0.0, ME, LE, R, inclination, shared);
  out.l1 = first.l_prime;
  out.psi1 = first.psi;
  out.r1 = first.r;
  out.delta1 = first.delta;
  const PassResult second =
      RunPass(pie, T, planet, table, first.delta * kLightDaysPerAu, ME, LE, R, inclination, shared);
  out.l_prime = second.l_prime;
  out.delta = second.delta;

  const double rp = second.r_prime;
  const double sin_x = second.sin_x;
  const double cos_x = second.cos_x;
  double lambda;
  if (planet >= Planet::kMars) {
    lambda = std::atan(R * sin_x / (rp - R * cos_x)) + second.l_prime;
  } else {
    lambda = std::atan(-rp * sin_x / (R - rp * cos_x)) + LE + pie;
  }
  lambda = ReduceIntoTurnLoweringFirst(lambda, kFullTurn);
  out.lambda = lambda;
  out.beta = std::atan((rp * second.sin_psi * std::sin(lambda - second.l_prime)) /
                       (second.cos_psi * R * sin_x));
  return out;
}

ApparentPlanetPlace ApparentPlaceOf(EphemerisContext& context, const PlanetPosition& position) {
  PrepareContext(StepsAtInstant(context.day_number), context);
  double lambda = position.lambda + CalcRadians(InstantNutation(context).dpsi);
  double beta = position.beta;
  const double x = (position.LE + context.pie) - lambda;
  const double beta_before = beta;
  lambda = lambda - kAberrationRadians * std::cos(x) / std::cos(beta_before);
  beta = beta - kAberrationRadians * std::sin(x) * std::sin(beta_before);
  return ApparentPlanetPlace{lambda, beta, EclipticToEquatorial(context, lambda, beta)};
}

}  // namespace nuvari
