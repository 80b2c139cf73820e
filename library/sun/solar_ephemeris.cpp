/*
 * Computes the Sun's place, its rising and setting and its twilight, handing over each stage
 * before the next begins. One day number and one context serve the whole call. The events start
 * from the same solar position as the place, and the twilight from the local event times and the
 * apparent declination.
 */
#include "library/sun/solar_ephemeris.h"

#include <cmath>

#include "library/core/constants.h"
#include "library/core/numeric.h"
#include "library/ephemeris/context.h"
#include "library/ephemeris/ecliptic_equatorial.h"
#include "library/ephemeris/solar_position.h"
#include "library/timecoord/greenwich_time.h"
#include "library/timecoord/rise_set_geometry.h"

namespace nuvari {
namespace {

constexpr double kSemiDiameterAtOneUnit = 961.15876;  // arc seconds

}  // namespace

void CalcSun(double Pie, const Observer& observer, const LocalInstant& local,
             const LocalInstant& date, SunResults& results) {
  // The observer, east-positive.
  SunObserver sun_observer{};
  sun_observer.phi = CalcRadians(observer.latitude);
  // Hours at 15 degrees each: 30 degrees east gives 2.
  sun_observer.lon_hours = EastLongitude(observer) / 15;
  // The day searched for events comes from `date`, the instant of the place from `local`; the two
  // may differ.
  sun_observer.month = date.month;
  sun_observer.day = date.day;
  sun_observer.year = date.year;

  // The instant: Greenwich date with the day fraction, then its day number.
  const double D = GreenwichInstantOf(local, observer.zone).day_number;
  EphemerisContext context{Pie, D};

  // True geometric position.
  SunPlace place{};
  const SolarPositionResult sun = SolarPosition(D);
  place.true_longitude = CalcDegrees(sun.lambda);
  place.true_distance = RoundToDecimals(sun.R, 5);
  // The Sun's ecliptic latitude is taken as 0. This first conversion fills the context's nutation
  // and obliquity, which the later steps reuse.
  const EquatorialPosition true_position = EclipticToEquatorial(context, sun.lambda, 0);
  place.true_ra = CalcDegrees(true_position.alpha / 15);
  place.true_dec = CalcDegrees(true_position.delta);

  // Apparent position: nutation in longitude and aberration; not reduced into 0..360.
  place.apparent_longitude = CalcDegrees(sun.lambda) + InstantNutation(context).dpsi - kAberration;
  // The longitude can go in unreduced, since the conversion uses only its sine and cosine.
  const EquatorialPosition apparent =
      EclipticToEquatorial(context, CalcRadians(place.apparent_longitude), 0);
  place.apparent_ra = CalcDegrees(apparent.alpha / 15);
  place.apparent_declination = CalcDegrees(apparent.delta);
  // Twice the semi-diameter, turned from arc seconds into arc minutes: about 32.04 when sun.R is
  // 1.
  place.diameter = kSemiDiameterAtOneUnit / sun.R * 2 / 60;
  results.Place(place);

  // Rising and setting; a Sun that does not rise or set ends the call here.
  const SunRiseSetResult events = SunRiseSet(context, sun, sun_observer);
  if (events.status != kRisesAndSets) {
    results.NoRiseOrSet();
    return;
  }
  SunEvents local_events{};
  local_events.rise =
      LocalClockTime(events.rise_ut, observer.zone, observer.direction, observer.zone_time);
  local_events.set =
      LocalClockTime(events.set_ut, observer.zone, observer.direction, observer.zone_time);
  local_events.rise_azimuth = CalcDegrees(events.Ar);
  local_events.set_azimuth = CalcDegrees(events.As);
  results.Events(local_events);

  // The latitude goes in as radians but the declination as degrees.
  const TwilightTimes twilight = SunTwilight(local_events.rise, local_events.set, sun_observer.phi,
                                             place.apparent_declination);
  if (!twilight.ok) {
    results.NoTwilight();
    return;
  }
  results.Twilight(twilight.morning, twilight.evening);
}

}  // namespace nuvari
