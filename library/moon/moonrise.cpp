#include "library/moon/moonrise.h"
// Method: a first estimate from the apparent place at the instant, then two passes at the
// estimated moments, the horizon corrected for the semi-diameter, refraction and parallax.

#include <cmath>

#include "library/core/numeric.h"
#include "library/ephemeris/context.h"
#include "library/ephemeris/ecliptic_equatorial.h"
#include "library/ephemeris/nutation.h"
#include "library/moon/lunar_position.h"
#include "library/timecoord/rise_set_geometry.h"
#include "library/timecoord/sidereal_time.h"

namespace nuvari {
namespace {

// The Moon's rise/set geometry from its true position and the nutation in longitude (degrees)
// at one instant: from the apparent position, with the horizon lowered by the semi-diameter and
// the refraction and raised by the parallax.
RiseSetGeometry HorizonGeometry(EphemerisContext& context, const MoonPositionResult& moon,
                                double dpsi, const Latitude& latitude) {
  // Semi-diameter plus 34' of refraction less the parallax; usually slightly negative.
  const double x = 0.27249 * std::sin(moon.parallax) + 0.0098902 - moon.parallax;
  const EquatorialPosition eq =
      EclipticToEquatorial(context, moon.lambda + CalcRadians(dpsi), moon.beta);
  const double alpha_hours = CalcDegrees(eq.alpha / 15);
  return RiseSetHourAngles(latitude, eq.delta, alpha_hours, x);
}

// The same at the instant of day number t.
RiseSetGeometry HorizonStep(EphemerisContext& context, double t, const Latitude& latitude) {
  return HorizonGeometry(context, MoonPosition(t), NutationInLongitude(t), latitude);
}

bool NearGreenwichMidnight(double ut) { return ut > 23 || ut < 1; }

}  // namespace

MoonRiseSetResult MoonRiseSet(EphemerisContext& context, const MoonPositionResult& moon,
                              std::int16_t Y, std::int16_t Mo, double day0, double phi,
                              double lambda_obs) {
  MoonRiseSetResult result{};
  // Universal times of Greenwich sidereal times on the Greenwich date, whose day number at 0 h
  // and sidereal time at 0 h serve every estimate.
  const SiderealDate date(Y, Mo, day0);
  const double d0 = date.day_number();
  const double lambda_h = lambda_obs / 15;
  const Latitude latitude(phi);

  // First estimate from the position and the nutation at the instant of the call, as the call
  // has them already.
  RiseSetGeometry h = HorizonGeometry(context, moon, InstantNutation(context).dpsi, latitude);
  result.status = h.status;
  if (h.status != kRisesAndSets) return result;
  double gst_rise = ReduceOnce(h.Sr - lambda_h, 24);
  double gst_set = ReduceOnce(h.Ss - lambda_h, 24);
  result.noRise = false;
  result.noSet = false;

  // Two passes at the estimated moments; a flag once raised stays raised.
  for (int pass = 0; pass < 2; ++pass) {
    const double ut_rise = date.Hours(gst_rise);
    const double ut_set = date.Hours(gst_set);
    if (NearGreenwichMidnight(ut_rise)) result.noRise = true;
    if (NearGreenwichMidnight(ut_set)) result.noSet = true;

    h = HorizonStep(context, d0 + ut_rise / 24, latitude);
    result.status = h.status;
    if (h.status != kRisesAndSets) return result;
    result.Azr = h.Ar;
    gst_rise = h.Sr - lambda_h;

    h = HorizonStep(context, d0 + ut_set / 24, latitude);
    result.status = h.status;
    if (h.status != kRisesAndSets) return result;
    result.Azs = h.As;
    gst_set = h.Ss - lambda_h;

    gst_rise = ReduceOnce(gst_rise, 24);
    gst_set = ReduceOnce(gst_set, 24);
  }

  // Just under half a minute of sidereal time first, so that dropping the seconds rounds to
  // the nearest minute.
  const UniversalTimeOfDay rise = date.Of(gst_rise + 0.008333);
  const UniversalTimeOfDay set = date.Of(gst_set + 0.008333);
  result.rise_hours = rise.h;
  result.rise_minutes = rise.m;
  result.set_hours = set.h;
  result.set_minutes = set.m;
  return result;
}

}  // namespace nuvari
