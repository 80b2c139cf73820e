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

MoonEphemeris CalcMoon(double Pie, const LocalInstant& local, double& Lng, double Ptz, double Platz,
                       Direction direction) {
  // Greenwich date of the instant; the day keeps the time as its fraction.
  const GreenwichInstant gmt = GreenwichInstantOf(local, Ptz);
  const double d = gmt.day_number;

  // Observer: a western longitude is negated in the caller's variable itself.
  const double phi = CalcRadians(Platz);
  if (direction == Direction::kWest) Lng = -Lng;
  const double lambda_obs = Lng;

  MoonEphemeris result{};
  const MoonPositionResult moon = MoonPosition(d);
  // The nutation and the obliquity of the instant serve the whole call; the rise and set search
  // reuses the obliquity, and starts from this position and nutation.
  EphemerisContext context{Pie, d};
  const NutationAngles& nutation = InstantNutation(context);
  result.longitude = CalcDegrees(moon.lambda) + nutation.dpsi;
  result.latitude = CalcDegrees(moon.beta);

  const EquatorialPosition eq = EclipticToEquatorial(context, moon.lambda, moon.beta);
  result.ra = CalcDegrees(eq.alpha / 15);
  result.declination = CalcDegrees(eq.delta);
  result.parallax = CalcDegrees(moon.parallax);

  const double distance = MoonDistance(moon.parallax);
  result.distance = Int(distance);
  result.diameter = MoonApparentDiameter(distance);

  const SolarPositionResult sun = SolarPosition(d);
  result.phase = LunarPhase(Pie, d, moon.lambda, moon.beta, sun.lambda, CalcRadians(sun.M));

  const MoonRiseSetResult events =
      MoonRiseSet(context, moon, gmt.year, gmt.month, Int(gmt.day), phi, lambda_obs);
  result.status = events.status;
  if (events.status != kRisesAndSets) return result;
  result.rise_hours = events.rise_hours;
  result.rise_minutes = events.rise_minutes;
  result.set_hours = events.set_hours;
  result.set_minutes = events.set_minutes;
  result.rise_azimuth = CalcDegrees(events.Azr);
  result.set_azimuth = CalcDegrees(events.Azs);
  result.no_rise = events.noRise;
  result.no_set = events.noSet;
  return result;
}

}  // namespace nuvari
