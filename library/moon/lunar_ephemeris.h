#pragma once
// The lunar ephemeris method.
#include "library/core/local_instant.h"
#include "library/core/observer.h"

namespace nuvari {

// The Moon's place at the instant of the call, in the order the results are handed over.
struct MoonPlace {
  double longitude;    // apparent ecliptic longitude, degrees (not reduced after the nutation)
  double latitude;     // ecliptic latitude, degrees
  double ra;           // right ascension, hours
  double declination;  // degrees
  double parallax;     // horizontal parallax, degrees
  double distance;     // kilometres, whole
  double diameter;     // apparent diameter, degrees
  double phase;        // illuminated fraction, per cent, 3 decimals
};

// The Moon's rising and setting on the Greenwich date of the instant.
struct MoonEvents {
  double rise_hours, rise_minutes;   // universal time of rising, whole hours and minutes
  double set_hours, set_minutes;     // universal time of setting
  double rise_azimuth, set_azimuth;  // degrees from north through east
  // An estimate within an hour of Greenwich midnight: the event is not on this date.
  bool no_rise, no_set;
};

// Receives the results of CalcMoon as the computation reaches them.
class MoonResults {
 public:
  virtual void Place(const MoonPlace& place) = 0;
  // The Moon stays above or below the horizon, or the observer is at a pole; nothing follows.
  virtual void NoRiseOrSet() = 0;
  virtual void Events(const MoonEvents& events) = 0;

 protected:
  ~MoonResults() = default;
};

// The Moon's apparent place, distance, phase, and its rising and setting.
//   Given:     Pie  the object's property; local  the local date and clock time
//              observer  latitude, longitude and its direction, zone (its zone time takes no
//              part)
//   Returned:  through `results`: the place; then the events or NoRiseOrSet
//   Fails:     overflow for a Greenwich month or year beyond int16, before anything is handed
//              over.
void CalcMoon(double Pie, const Observer& observer, const LocalInstant& local,
              MoonResults& results);

}  // namespace nuvari
