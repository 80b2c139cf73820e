#include "library/moon/lunar_ephemeris.h"

#include "library/core/numeric.h"
#include "library/core/text_io.h"
#include "library/ephemeris/context.h"
#include "library/ephemeris/ecliptic_equatorial.h"
#include "library/ephemeris/solar_position.h"
#include "library/moon/lunar_phase.h"
#include "library/moon/lunar_position.h"
#include "library/moon/lunar_texts.h"
#include "library/moon/moonrise.h"
#include "library/timecoord/greenwich_time.h"
#include "library/timecoord/rise_set_geometry.h"

namespace nuvari {

// Every output is written as soon as it is known, so a failure part-way leaves the earlier
// outputs written and the later ones as the caller passed them.
void CalcMoon(double Pie, const LocalInstant& local, double& Lng, double Ptz, double Platz,
              Direction direction, component::TextPtr& Lmoon, component::TextPtr& Latmoon,
              component::TextPtr& RaMoon, component::TextPtr& DecMoon, double& Distancetomoon,
              component::TextPtr& AngDiam, double& Phase, component::TextPtr& Moonrise,
              component::TextPtr& Moonset, component::TextPtr& AzimuthofRise,
              component::TextPtr& AzimuthofSet, component::TextPtr& Parallax) {
  // Greenwich date of the instant; the day keeps the time as its fraction.
  const GreenwichInstant gmt = GreenwichInstantOf(local, Ptz);
  const double d = gmt.day_number;

  // Observer: a western longitude is negated in the caller's variable itself.
  const double phi = CalcRadians(Platz);
  if (direction == Direction::kWest) Lng = -Lng;
  const double lambda_obs = Lng;

  const MoonPositionResult moon = MoonPosition(d);
  // The nutation and the obliquity of the instant serve the whole call; the rise and set search
  // reuses the obliquity.
  EphemerisContext context{Pie, d};
  const NutationAngles& nutation = InstantNutation(context);
  // Apparent longitude, not brought back into 0..360 after the nutation.
  WriteText(Lmoon, MoonAngleText(CalcDegrees(moon.lambda) + nutation.dpsi).view());
  WriteText(Latmoon, MoonAngleText(CalcDegrees(moon.beta)).view());

  const EquatorialPosition eq = EclipticToEquatorial(context, moon.lambda, moon.beta);
  WriteText(RaMoon, MoonHourText(CalcDegrees(eq.alpha / 15)).view());
  WriteText(DecMoon, MoonDeclinationText(CalcDegrees(eq.delta)).view());
  WriteText(Parallax, MoonAngleText(CalcDegrees(moon.parallax)).view());

  const double distance = MoonDistance(moon.parallax);
  Distancetomoon = Int(distance);
  WriteText(AngDiam, MoonAngleText(MoonApparentDiameter(distance)).view());

  const SolarPositionResult sun = SolarPosition(d);
  Phase = LunarPhase(Pie, d, moon.lambda, moon.beta, sun.lambda, CalcRadians(sun.M));

  const MoonRiseSetResult events =
      MoonRiseSet(context, d, gmt.year, gmt.month, Int(gmt.day), phi, lambda_obs);
  if (events.status != kRisesAndSets) {
    // The Moon stays above or below the horizon, or the observer is at a pole: the azimuths
    // keep what the caller passed.
    WriteText(Moonrise, u"* ERROR *");
    WriteText(Moonset, u"* ERROR *");
    return;
  }
  WriteText(Moonrise, MoonTimeText(events.rise_hours, events.rise_minutes).view());
  WriteText(Moonset, MoonTimeText(events.set_hours, events.set_minutes).view());
  WriteText(AzimuthofRise, MoonAzimuthText(CalcDegrees(events.Azr)).view());
  WriteText(AzimuthofSet, MoonAzimuthText(CalcDegrees(events.Azs)).view());
  // An estimate within an hour of Greenwich midnight is not trusted to lie on this date.
  if (events.noRise) {
    WriteText(Moonrise, u"No Moonrise");
    WriteText(AzimuthofRise, u"");
  }
  if (events.noSet) {
    WriteText(Moonset, u"No Moonset");
    WriteText(AzimuthofSet, u"");
  }
}

}  // namespace nuvari
