#pragma once
// The lunar ephemeris method.
#include "library/core/local_instant.h"
#include "library/timecoord/rise_set_geometry.h"

namespace nuvari {

// The results of CalcMoon, in the order they are written.
struct MoonEphemeris {
  double longitude, latitude;  // apparent ecliptic longitude (not reduced after the nutation)
                               // and latitude, degrees
  double ra;                   // right ascension, hours
  double declination;          // degrees
  double parallax;             // horizontal parallax, degrees
  double distance;             // kilometres, whole
  double diameter;             // apparent diameter, degrees
  double phase;                // illuminated fraction
  RiseSetStatus status;        // of rising and setting
  // Produced only when status is kRisesAndSets:
  double rise_hours, rise_minutes;   // universal time of rising, hours and minutes
  double set_hours, set_minutes;     // universal time of setting
  double rise_azimuth, set_azimuth;  // degrees from north through east
  bool no_rise, no_set;  // an estimate within an hour of Greenwich midnight: not on this date
};

// The Moon's apparent place, distance, phase, and its rising and setting.
//   Given:     Pie  the object's property; local  the local date and clock time
//              Ptz  zone, hours added to the local time for Greenwich time (west positive)
//              Platz  latitude, degrees, north positive
//   Given and returned:  Lng  longitude, degrees; negated in place when direction is kWest
//              (east positive after the call), once the Greenwich instant is formed
//   Returned:  the results
//   Fails:     overflow for a Greenwich month or year beyond int16 (Lng is then untouched).
MoonEphemeris CalcMoon(double Pie, const LocalInstant& local, double& Lng, double Ptz, double Platz,
                       Direction direction);

}  // namespace nuvari
