#include "library/sun/sunrise.h"
// Method: rising and setting from the apparent place at the instant of the call, refined by a
// second pass at each provisional time; astronomical twilight from the hour angles of zenith
// distances 90 and 108 degrees.

#include <cmath>
#include <cstdint>

#include "library/core/constants.h"
#include "library/core/fields.h"
#include "library/core/numeric.h"
#include "library/ephemeris/ecliptic_equatorial.h"
#include "library/ephemeris/nutation.h"
#include "library/ephemeris/solar_position.h"
#include "library/timecoord/greenwich_time.h"
#include "library/timecoord/rise_set_geometry.h"
#include "library/timecoord/sidereal_time.h"

namespace nuvari {
namespace {

constexpr char kYearFix[] = "dates are MM/DD/YYYY such as 01/05/1997";

constexpr double kTwilightDegreesPerRadian = 57.2957795131;  // of the twilight arc
constexpr double kSolarPerSidereal = 0.9973;                 // of the twilight duration

// The rise/set geometry of the Sun's apparent position from its geometric position and the
// nutation at one instant.
RiseSetGeometry GeometryOf(EphemerisContext& context, const SolarPositionResult& sun,
                           const NutationAngles& nutation, const Latitude& latitude) {
  const double lambda = sun.lambda + (nutation.dpsi - kAberration) * kRadiansPerDegree;
  const EquatorialPosition position = EclipticToEquatorial(context, lambda, 0);
  return RiseSetHourAngles(latitude, position.delta, kHoursPerRadian * position.alpha,
                           kSunHorizonAllowance);
}

// The same at the day number Dx.
RiseSetGeometry GeometryAt(EphemerisContext& context, double Dx, const Latitude& latitude) {
  return GeometryOf(context, SolarPosition(Dx), Nutation(Dx), latitude);
}

ClockTime Split(const UniversalTimeOfDay& ut) { return ClockTime{ut.h, ut.m, ut.s}; }

}  // namespace

SunRiseSetResult SunRiseSet(EphemerisContext& context, const SolarPositionResult& sun,
                            const SunObserver& observer) {
  SunRiseSetResult result{};
  const Latitude latitude(observer.phi);
  const RiseSetGeometry first = GeometryOf(context, sun, InstantNutation(context), latitude);
  result.status = first.status;
  if (first.status != kRisesAndSets) return result;

  // Sidereal times are turned into universal time on the local calendar date.
  const std::int16_t year = RoundToInt16(observer.year, "the local year", kYearFix);
  const std::int16_t month = RoundToInt16(observer.month, "the local month", kYearFix);
  const SiderealDate date(year, month, observer.day);
  const double ur = date.Hours(ReduceOnce(first.Sr - observer.lon_hours, 24));
  const double us = date.Hours(ReduceOnce(first.Ss - observer.lon_hours, 24));

  // The second passes take the position at the provisional times of the events.
  const double D0 = date.day_number();
  const RiseSetGeometry rising = GeometryAt(context, D0 + ur / 24, latitude);
  result.status = rising.status;
  if (rising.status != kRisesAndSets) return result;
  const RiseSetGeometry setting = GeometryAt(context, D0 + us / 24, latitude);
  result.status = setting.status;
  if (setting.status != kRisesAndSets) return result;

  result.rise_ut = Split(date.Of(ReduceOnce(rising.Sr - observer.lon_hours, 24)));
  result.set_ut = Split(date.Of(ReduceOnce(setting.Ss - observer.lon_hours, 24)));
  result.Ar = rising.Ar;
  result.As = setting.As;
  return result;
}

ClockTime LocalClockTime(ClockTime ut, double Ptz, Direction direction, ZoneTime zone_time) {
  double h = ut.h;
  double m = ut.m;
  ZoneParts zone{};
  if (direction != Direction::kUnmarked && FractionalZoneInWholeMinutes(Ptz, zone)) {
    // A zone of whole hours and minutes moves the minutes as well, so the hour stays whole.
    h = direction == Direction::kWest ? h - zone.hours : 24 - zone.hours + h;
    m = m - zone.minutes;
    CarryMinutesIntoHour(m, h);
  } else {
    if (direction == Direction::kWest) h = h - Ptz;
    if (direction == Direction::kEast) h = 24 - Ptz + h;
  }
  if (zone_time == ZoneTime::kDaylight) h = h + 1;
  h = ReduceOnce(h, 24);
  double s = WholeSeconds(ut.s);  // fails before any event time is written
  if (CarrySixty(s)) m = m + 1;
  if (CarrySixty(m)) h = h + 1;
  if (h >= 24) h = h - 24;
  return ClockTime{h, m, s};
}

TwilightTimes SunTwilight(const ClockTime& rise, const ClockTime& set, double phi,
                          double declination) {
  TwilightTimes result{false, 0, 0};
  const double delta = CalcRadians(declination);
  const double c0 = -std::tan(phi) * std::tan(delta);
  if (c0 < -1 || c0 > 1) return result;
  // Hour angles at the horizon and at zenith distance 108 degrees, degrees; an argument of
  // exactly +-1 gives an infinite quotient and 0 or 180 degrees.
  const double h0 = 90 - std::atan(c0 / std::sqrt(1 - c0 * c0)) * kTwilightDegreesPerRadian;
  const double c1 = (std::cos(CalcRadians(108)) - std::sin(phi) * std::sin(delta)) /
                    (std::cos(phi) * std::cos(delta));
  if (c1 < -1 || c1 > 1) return result;
  const double h1 = 90 - std::atan(c1 / std::sqrt(1 - c1 * c1)) * kTwilightDegreesPerRadian;
  const double w = (h1 - h0) / 15 * kSolarPerSidereal;

  double morning = rise.h + rise.m / 60 - w;
  double evening = set.h + set.m / 60 + w;
  if (morning < 0) morning = morning + 24;
  if (evening < 0) evening = evening + 24;
  if (morning > 24) morning = morning - 24;
  if (evening > 24) evening = evening - 24;
  return TwilightTimes{true, morning, evening};
}

}  // namespace nuvari
