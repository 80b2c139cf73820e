#pragma once
// Rise/set geometry shared by every rising and setting computation, and the rising and setting
// of an object of fixed right ascension and declination.
#include "library/core/local_instant.h"

namespace nuvari {

// Rise/set status; RiseSet reports its value in err1.
enum RiseSetStatus : int {
  kRisesAndSets = 0,
  kNeverRises = 1,
  kNeverSets = -1,
  kNoGeometry = 2,  // observer or object at a pole
};

struct RiseSetGeometry {
  RiseSetStatus status;
  // Produced only when status is kRisesAndSets:
  double Sr, Ss;  // local sidereal times of rising and setting, hours, 0..24
  double Ar, As;  // azimuths of rising and setting, radians from north through east
};

// Sidereal times and azimuths at which an object crosses the horizon lowered by x.
//   Given:     phi  latitude, radians; delta  declination, radians; alpha  right ascension, hours;
//              x  horizon allowance (refraction, semidiameter), radians
//   Returned:  the status; with kRisesAndSets also Sr, Ss (each reduced once by 24 hours) and
//              Ar, As (each reduced once by the turn 6.283185308)
//   Fails:     never; not-a-number in gives status kRisesAndSets with not-a-number times.
RiseSetGeometry RiseSetHourAngles(double phi, double delta, double alpha, double x);

// An observer's latitude with its sine and cosine, taken once for every horizon computation of
// a call.
struct Latitude {
  explicit Latitude(double radians);
  double phi, sin_phi, cos_phi;
};
// RiseSetHourAngles at that latitude: the same bits, without taking sin(phi) and cos(phi) again.
RiseSetGeometry RiseSetHourAngles(const Latitude& latitude, double delta, double alpha, double x);

// The longitude of RiseSet in place: degrees west positive in, hours east positive out.
inline void RiseSetLongitudeHours(double& Lng) noexcept {
  Lng = -Lng;
  Lng = Lng / 15;
}

// Local clock times of rising and setting of an object of fixed position.
struct FixedRiseSet {
  RiseSetStatus status;
  // Produced only when status is kRisesAndSets: local hours 0..24 (before any rounding) and
  // minutes; the seconds are dropped, not rounded into the minutes. A zone that is not a whole
  // number of hours moves the minutes by its fraction, to the nearest minute, and the hour by its
  // whole hours, so that the hour is whole.
  double rise_hour, rise_minute;
  double set_hour, set_minute;
};

// Rising and setting of an object of fixed position on a date.
//   Given:     lng_hours  longitude, hours east positive (RiseSetLongitudeHours)
//              zone_time  kStandard standard time, else daylight time (only when Ptz > 0)
//              date  the local date (month and year whole numbers in int16); Platz  latitude,
//              degrees; Ptz  hours west of Greenwich; the right ascension and declination as
//              sexagesimal triples
//   Returned:  the status; with kRisesAndSets the local clock times of both events
//   Fails:     never.
FixedRiseSet RiseSet(double lng_hours, ZoneTime zone_time, const LocalInstant& date, double Platz,
                     double Ptz, double RAhours, double RAminutes, double RAseconds,
                     double DECdegrees, double DECminutes, double DECseconds);

}  // namespace nuvari
