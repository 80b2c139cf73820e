#pragma once
// The planet's heliocentric and geocentric position: elliptic orbit with the perturbations,
// two passes for the light-time.
#include "library/ephemeris/context.h"
#include "library/ephemeris/ecliptic_equatorial.h"
#include "library/planets/element_file.h"
#include "library/planets/planet.h"

namespace nuvari {

struct PlanetPosition {
  // First pass, the planet at the instant of the call.
  double l1;      // heliocentric longitude, radians, 0..2 pi
  double psi1;    // heliocentric latitude, radians
  double r1;      // radius vector, astronomical units
  double delta1;  // distance from the Earth, astronomical units
  // Second pass, the planet at the instant less the light-time.
  double l_prime;  // heliocentric longitude, radians
  double delta;    // distance from the Earth, astronomical units
  // Geocentric ecliptic position from the second pass, before nutation and aberration.
  double lambda;  // radians, 0..2 pi
  double beta;    // radians
  // The Earth.
  double LE;  // heliocentric longitude: the Sun's true longitude plus Pie, radians
  double R;   // Sun-Earth distance, astronomical units
};

// Position of a planet at day number D.
//   Given:     pie  the object's Pie; D  days from 1900 January 0.5; planet;
//              table  the elements evaluated for T = D / 36525
//   Returned:  the position
//   Fails:     invalid call when the planet's eccentricity (from the table, or with its
//              correction) lies outside 0 <= e < 1, or is zero for Jupiter to Neptune, whose
//              corrections divide by it: such an orbit cannot be solved.
PlanetPosition ComputePlanetPosition(double pie, double D, Planet planet,
                                     const ElementTable& table);

// The apparent place of a planet: its geocentric ecliptic place with the nutation in longitude
// and then the annual aberration (the latitude from before its own correction in both steps),
// and its right ascension and declination.
struct ApparentPlanetPlace {
  double lambda;  // ecliptic longitude, radians
  double beta;    // ecliptic latitude, radians
  EquatorialPosition equatorial;
};

// The apparent place of `position` at the context's instant, with the context's Pie. The
// context's nutation and obliquity are those that the position's instant kept (StepsAtInstant).
ApparentPlanetPlace ApparentPlaceOf(EphemerisContext& context, const PlanetPosition& position);

}  // namespace nuvari
