/*
 * Computes a planet's place and appearance for one call and hands them over together. The local
 * time becomes a Greenwich day number, for which the elements are evaluated; the position built
 * from them feeds the apparent place, and both feed the elongation, size, phase and magnitude.
 * Rounding touches only the stored results, so later steps work from the unrounded position.
 */
#include "library/planets/planet_ephemeris.h"

#include <cmath>
#include <string>

#include "library/core/constants.h"
#include "library/core/numeric.h"
#include "library/core/runtime_error.h"
#include "library/ephemeris/context.h"
#include "library/ephemeris/ecliptic_equatorial.h"
#include "library/planets/appearance.h"
#include "library/planets/element_file.h"
#include "library/planets/perturbations.h"
#include "library/planets/planet_position.h"
#include "library/timecoord/greenwich_time.h"

namespace nuvari {
void CalcPlanets(double Pie, const Observer& observer, const LocalInstant& local, std::int16_t IP,
                 PlanetResults& results) {
  // The Greenwich instant of the local date and time; the system clock is never used here.
  const double D = GreenwichInstantOf(local, observer.zone).day_number;
  const double T = D / kDaysPerCentury;
  // The whole file is read and closed before anything is computed or written; only the elements
  // that the planet's place takes are evaluated.
  const bool known_planet = IP >= 1 && IP <= kPlanetCount;
  const ElementTable table =
      ReadElementTable(T, known_planet ? ElementsTakenBy(static_cast<Planet>(IP)) : kEveryPlanet);
  // Tested after the file is read, so a missing or short file is reported ahead of a wrong IP. The
  // cast and the table index below rely on this test.
  if (!known_planet) {
    ThrowInvalidCall(
        "IP must be a planet number from 1 to 8 (1 Mercury, 2 Venus, 3 Mars, "
        "4 Jupiter, 5 Saturn, 6 Uranus, 7 Neptune, 8 Pluto), not " +
        std::to_string(IP));
  }
  const auto planet = static_cast<Planet>(IP);
  const PlanetPosition position = ComputePlanetPosition(Pie, D, planet, table);

  PlanetPlace place{};
  // The heliocentric values and earth_distance come from the first pass, the geocentric longitude
  // and latitude from the second, with the planet set back by the light-time.
  place.heliocentric_longitude = CalcDegrees(position.l1);
  place.heliocentric_latitude = CalcDegrees(position.psi1);
  place.radius_vector = RoundToDecimals(position.r1, 5);
  place.geocentric_longitude = CalcDegrees(position.lambda);
  place.geocentric_latitude = CalcDegrees(position.beta);
  place.earth_distance = RoundToDecimals(position.delta1, 5);

  EphemerisContext context{Pie, D};
  const ApparentPlanetPlace apparent = ApparentPlaceOf(context, position);
  const double lambda = apparent.lambda;
  const EquatorialPosition& equatorial = apparent.equatorial;
  // Fifteen degrees make an hour: an alpha of pi/2 radians gives 90 / 15 = 6 hours.
  place.ra = CalcDegrees(equatorial.alpha / 15);
  place.declination = CalcDegrees(equatorial.delta);

  const PlanetElements& elements = table.planet[static_cast<std::size_t>(IP)];
  place.elongation =
      RoundToDecimals(ElongationDegrees(equatorial.cos_beta, lambda, position.LE), 2);
  // The size takes the second pass's distance; the phase angle and the magnitude take the first
  // pass's.
  place.angular_size = RoundToDecimals(AngularSizeArcSeconds(elements.theta0, position.delta), 1);
  const double k = IlluminatedFraction(lambda, position.l_prime);
  place.phase = RoundToDecimals(100 * k, 3);
  const double i = PhaseAngle(position.r1, position.delta1, position.R);
  place.magnitude =
      RoundToDecimals(VisualMagnitude(planet, position.r1, position.delta1, elements.v0, i, k), 4);
  // The receiver's one call, so a throw in a step above leaves it with nothing.
  results.Place(place);
}

}  // namespace nuvari
