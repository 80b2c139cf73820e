#pragma once
// The bodies' places from the floors at the floors' day number of an instant: the compositions
// of CalcSun, CalcMoon and CalcPlanets, and the fixed stars carried by Precession.
#include "almanac/src/elements.h"
#include "almanac/src/time_scale.h"
#include "nuvari/almanac.h"

namespace nuvari::almanac::detail {

// What the search for events needs of a body at one instant.
struct Equatorial {
  double alpha;         // apparent right ascension, radians 0..2 pi
  double delta;         // apparent declination, radians
  double parallax;      // equatorial horizontal parallax, radians (the Moon's; 0 for the others)
  double semidiameter;  // radians (the Sun's and the Moon's; 0 for the others)
};

// The full places at the floors' day number D (dynamical time).
Position SunPositionAt(double D);
Position MoonPositionAt(double D);
Position PlanetPositionAt(const Elements& elements, Body planet, double D);
// A star at the dynamical instant `tt` (its calendar fields; D its day number).
Position StarPositionAt(const Star& star, const CalendarInstant& tt, double D);

// The same, as little as the search needs.
Equatorial SunEquatorial(double D);
Equatorial MoonEquatorial(double D);
Equatorial PlanetEquatorial(const Elements& elements, Body planet, double D);
Equatorial StarEquatorial(const Star& star, const CalendarInstant& tt);

// The apparent ecliptic longitudes, radians 0..2 pi, as the phases and seasons compare them.
double SunApparentLongitude(double D);
// The Moon's and the Sun's at one instant, sharing the nutation.
struct MoonAndSunLongitudes {
  double moon, sun;
};
MoonAndSunLongitudes MoonAndSunApparentLongitudes(double D);

// A planet's apparent ecliptic longitude less the Sun's (radians, -pi..pi), its elongation
// (degrees) and whether it stands nearer than the Sun.
struct PlanetAspect {
  double longitude_from_sun;
  double elongation_deg;
  bool nearer_than_sun;
};
PlanetAspect PlanetAspectOf(const Elements& elements, Body planet, double D);

// The planet number of the floors (1 Mercury .. 8 Pluto) of a planet.
inline int PlanetNumber(Body planet) noexcept {
  return static_cast<int>(planet) - static_cast<int>(Body::kMercury) + 1;
}
inline bool IsPlanet(Body body) noexcept { return body >= Body::kMercury; }

}  // namespace nuvari::almanac::detail
