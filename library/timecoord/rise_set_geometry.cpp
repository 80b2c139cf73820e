#include "library/timecoord/rise_set_geometry.h"
// Method: the sidereal times and azimuths at which an object of fixed right ascension and
// declination meets the horizon lowered by the allowance x, from the semi-diurnal arc at the
// observer's latitude, the allowance applied through the angle at which the path meets the
// horizon.

#include <cmath>
#include <cstdint>
#include <numbers>

#include "library/core/constants.h"
#include "library/core/numeric.h"
#include "library/timecoord/greenwich_time.h"
#include "library/timecoord/sidereal_time.h"

namespace nuvari {
namespace {

constexpr double kPoleThreshold = 1e-10;  // cos(delta) * cos(phi) below this: a pole
constexpr double kDayHours = 24;
constexpr double kRefractionMinutes = 34;  // horizon allowance of a star, arc minutes

// Keeps a cosine that rounding pushed a hair past +-1 inside, so that an object rising exactly
// in the north or south gets an azimuth of 0 or 180 degrees rather than not-a-number.
double ClampToUnit(double v) noexcept {
  if (v > 1) v = 1;
  if (v < -1) v = -1;
  return v;
}

// Local clock time of one event from its local sidereal time S: the hour and the minutes.
void EventTime(double S, double Lng, const SiderealDate& date, double Ptz, ZoneTime zone_time,
               double& hour, double& minute) {
  // Greenwich sidereal time of the event, a time of day: east of Greenwich it can fall below 0,
  // and Gtime wraps its universal time only once, which would leave a negative hour. Above 24 it
  // needs nothing: the wraps of Gtime and of the clock hour take it back.
  double g = S - Lng;
  if (g < 0) g = g + kDayHours;
  // Then universal time on the local date.
  const UniversalTimeOfDay ut = date.Of(g);
  // Universal hour to the local clock; the daylight hour counts only west of Greenwich.
  const double zone = Ptz > 0 && zone_time != ZoneTime::kStandard ? Ptz - 1 : Ptz;
  double h = ut.h;
  double m = ut.m;
  if (ZoneParts parts{}; FractionalZoneInWholeMinutes(zone, parts)) {
    // A zone of whole hours and minutes moves the minutes as well, so the hour stays whole.
    h = h - parts.hours;
    m = m - parts.minutes;
    CarryMinutesIntoHour(m, h);
  } else if (Ptz > 0) {
    h = zone_time == ZoneTime::kStandard ? h - Ptz : h - (Ptz - 1);
  } else {
    h = h - Ptz;
  }
  if (h < 0) h = h + kDayHours;
  if (h >= kDayHours) h = h - kDayHours;
  hour = h;
  minute = m;
}

}  // namespace

Latitude::Latitude(double radians)
    : phi(radians), sin_phi(std::sin(radians)), cos_phi(std::cos(radians)) {}

RiseSetGeometry RiseSetHourAngles(double phi, double delta, double alpha, double x) {
  return RiseSetHourAngles(Latitude(phi), delta, alpha, x);
}

RiseSetGeometry RiseSetHourAngles(const Latitude& latitude, double delta, double alpha, double x) {
  RiseSetGeometry g{};
  const double cos_delta = std::cos(delta);
  if (std::fabs(cos_delta * latitude.cos_phi) < kPoleThreshold) {
    g.status = kNoGeometry;
    return g;
  }
  // Sine of the angle at which the object's path meets the horizon, limited where the object
  // passes through the zenith.
  double c = latitude.sin_phi / cos_delta;
  if (c > 1) c = 1;
  if (c < -1) c = -1;
  const double psi = CalcACS(c);
  const double y = x * std::sin(psi);          // hour-angle correction, radians
  const double delta_shifted = delta + x * c;  // declination shifted by the allowance
  // An object within the allowance of a pole is shifted past it, where the tangent below would
  // change its sign: it circles that pole, never setting when the pole is the observer's own.
  // (A declination given beyond a pole, and an allowance that no real one comes near, are taken
  // by the tangent as always.)
  constexpr double kPole = std::numbers::pi / 2;
  constexpr double kLargestAllowance = 0.1;  // radians; the real ones are under a degree
  if (std::fabs(delta) <= kPole && std::fabs(x) < kLargestAllowance &&
      std::fabs(delta_shifted) > kPole) {
    g.status = (delta_shifted > 0) == (latitude.phi > 0) ? kNeverSets : kNeverRises;
    return g;
  }
  // Cosine of the hour angle at the horizon; exactly -1 and 1 still rise and set.
  const double k = (-1 * latitude.sin_phi * std::tan(delta_shifted)) / latitude.cos_phi;
  if (k < -1) {
    g.status = kNeverSets;
    return g;
  }
  if (k > 1) {
    g.status = kNeverRises;
    return g;
  }
  g.status = kRisesAndSets;
  const double H = CalcACS(k);
  const double Hh = (H + y) * kHoursPerRadian;
  g.Sr = 24 + alpha - Hh;
  g.Ss = alpha + Hh;
  g.Ar = CalcACS(ClampToUnit(std::sin(delta_shifted) / latitude.cos_phi));
  g.As = kFullTurn - g.Ar;
  g.Sr = ReduceOnce(g.Sr, kDayHours);
  g.Ss = ReduceOnce(g.Ss, kDayHours);
  g.Ar = ReduceOnce(g.Ar, kFullTurn);
  g.As = ReduceOnce(g.As, kFullTurn);
  return g;
}

FixedRiseSet RiseSet(double lng_hours, ZoneTime zone_time, const LocalInstant& date, double Platz,
                     double Ptz, double RAhours, double RAminutes, double RAseconds,
                     double DECdegrees, double DECminutes, double DECseconds) {
  const double phi = CalcRadians(Platz);
  const auto month = static_cast<std::int16_t>(date.month);
  const auto year = static_cast<std::int16_t>(date.year);
  const double alpha = ConvertToDecimal(RAseconds, RAminutes, RAhours);
  const double delta = CalcRadians(ConvertToDecimal(DECseconds, DECminutes, DECdegrees));
  const double x = CalcRadians(ConvertToDecimal(0, kRefractionMinutes, 0));
  const RiseSetGeometry g = RiseSetHourAngles(phi, delta, alpha, x);
  FixedRiseSet result{};
  result.status = g.status;
  if (g.status != kRisesAndSets) return result;
  const SiderealDate sidereal_date(year, month, date.day);
  EventTime(g.Sr, lng_hours, sidereal_date, Ptz, zone_time, result.rise_hour, result.rise_minute);
  EventTime(g.Ss, lng_hours, sidereal_date, Ptz, zone_time, result.set_hour, result.set_minute);
  return result;
}

}  // namespace nuvari
