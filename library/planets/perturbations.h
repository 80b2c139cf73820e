#pragma once
// The corrections of the planets' elliptic orbits for the attraction of the other planets.
#include "library/planets/element_file.h"
#include "library/planets/planet.h"

namespace nuvari {

// The seven corrections of one pass; those that a planet's series does not set stay zero.
struct Perturbations {
  double dlambda = 0.0;  // heliocentric longitude, degrees
  double dr = 0.0;       // radius vector, astronomical units
  double dL = 0.0;       // mean longitude, radians
  double dM = 0.0;       // mean anomaly, radians
  double de = 0.0;       // eccentricity
  double da = 0.0;       // semi-major axis, astronomical units
  double dbeta = 0.0;    // heliocentric latitude, radians
};

// True when the planet's corrections depend on the pass's mean anomalies (Mercury to Mars).
// Those of Jupiter to Neptune are functions of T and e alone, and Pluto has none, so one
// computation serves both passes of a call.
constexpr bool PerturbationsFollowAnomalies(Planet planet) noexcept {
  return planet <= Planet::kMars;
}

// The planets whose elements a planet's place takes: its own, and for Mercury to Mars those
// whose mean anomalies its corrections name (the Earth's comes from the Sun's place).
PlanetSet ElementsTakenBy(Planet planet) noexcept;

// Corrections for planet `planet` in one pass.
//   Given:     planet  (Pluto gets none); T  centuries from 1900 January 0.5
//              m  the pass's mean anomalies of the planets 1..8, radians, not reduced
//              ME  the Earth's mean anomaly, radians, not reduced (the arguments of Mercury to
//              Mars name both, as in 3 m[Jupiter] - 8 m[Mars] + 4 m[Earth])
//              e  the planet's eccentricity from the element table (Jupiter to Neptune divide
//              by it)
//   Returned:  the seven corrections
Perturbations ComputePerturbations(Planet planet, double T, const MeanAnomalies& m, double ME,
                                   double e) noexcept;

}  // namespace nuvari
