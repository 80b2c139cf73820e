/*
 * Turns a local instant into the Moon's place and its rising and setting, handed to the caller's
 * MoonResults. The instant becomes a Greenwich day number, which feeds both the Moon and Sun
 * positions. Place is delivered first, then either NoRiseOrSet or Events.
 */
#include "library/moon/lunar_ephemeris.h"

#include "library/core/numeric.h"
#include "library/ephemeris/context.h"
#include "library/ephemeris/ecliptic_equatorial.h"
#include "library/ephemeris/solar_position.h"
#include "library/moon/lunar_phase.h"
#include "library/moon/lunar_position.h"
#include "library/moon/moonrise.h"
#include "library/timecoord/greenwich_time.h"
#include "library/timecoord/rise_set_geometry.h"

namespace nuvari {

void CalcMoon(double Pie, const Observer& observer, const LocalInstant& local,
              MoonResults& results) {
  // Greenwich date of the instant; the day keeps the time as its fraction.
  const GreenwichInstant gmt = GreenwichInstantOf(local, observer.zone);
  const double d = gmt.day_number;
  const double phi = CalcRadians(observer.latitude);

  MoonPlace place{};
  const MoonPositionResult moon = MoonPosition(d);
  // The nutation and the obliquity of the instant serve the whole call; the rise and set search
  // reuses the obliquity, and starts from this position and nutation.
  EphemerisContext context{Pie, d};
  const NutationAngles& nutation = InstantNutation(context);
  // The sum may pass 360: 359.999 with a nutation of 0.004 gives 360.003.
  place.longitude = CalcDegrees(moon.lambda) + nutation.dpsi;
  place.latitude = CalcDegrees(moon.beta);

  const EquatorialPosition eq = EclipticToEquatorial(context, moon.lambda, moon.beta);
  // Fifteen degrees make one hour, so an alpha of pi gives 180 / 15 = 12 hours.
  place.ra = CalcDegrees(eq.alpha / 15);
  place.declination = CalcDegrees(eq.delta);
  place.parallax = CalcDegrees(moon.parallax);

  const double distance = MoonDistance(moon.parallax);
  place.distance = Int(distance);
  // Takes the unrounded distance, not the whole kilometres stored above.
  place.diameter = MoonApparentDiameter(distance);

  const SolarPositionResult sun = SolarPosition(d);
  // Both longitudes go in without the nutation added above; sun.M is in degrees and needs
  // converting.
  place.phase = LunarPhase(Pie, d, moon.lambda, moon.beta, sun.lambda, CalcRadians(sun.M));
  results.Place(place);

  // Int drops the time of day, so day 12.75 searches the date 12.
  const MoonRiseSetResult events =
      MoonRiseSet(context, moon, gmt.year, gmt.month, Int(gmt.day), phi, EastLongitude(observer));
  if (events.status != kRisesAndSets) {
    results.NoRiseOrSet();
    return;
  }
  MoonEvents moon_events{};
  moon_events.rise_hours = events.rise_hours;
  moon_events.rise_minutes = events.rise_minutes;
  moon_events.set_hours = events.set_hours;
  moon_events.set_minutes = events.set_minutes;
  moon_events.rise_azimuth = CalcDegrees(events.Azr);
  moon_events.set_azimuth = CalcDegrees(events.Azs);
  // The times and azimuths above are filled in even when these flags are set, so a receiver must
  // test the flags first.
  moon_events.no_rise = events.noRise;
  moon_events.no_set = events.noSet;
  results.Events(moon_events);
}

}  // namespace nuvari
