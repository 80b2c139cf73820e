#pragma once
// The solar ephemeris method.
#include "library/core/local_instant.h"
#include "library/core/observer.h"
#include "library/sun/sunrise.h"

namespace nuvari {

// The Sun's place at the instant of the call, in the order the results are handed over.
struct SunPlace {
  double true_longitude;        // degrees, 0..360
  double true_distance;         // astronomical units, rounded to 5 decimals
  double true_ra;               // hours
  double true_dec;              // degrees
  double apparent_longitude;    // degrees, not reduced into 0..360
  double apparent_ra;           // hours
  double apparent_declination;  // degrees
  double diameter;              // angular diameter, arc minutes
};

// Local rising and setting of the Sun.
struct SunEvents {
  ClockTime rise, set;               // local clock times, whole seconds
  double rise_azimuth, set_azimuth;  // degrees from north through east
};

// Receives the results of CalcSun as the computation reaches them; a failure after a call
// leaves what that call received.
class SunResults {
 public:
  virtual void Place(const SunPlace& place) = 0;
  // The Sun does not rise or set on the date (on the first or on a second pass); nothing follows.
  virtual void NoRiseOrSet() = 0;
  virtual void Events(const SunEvents& events) = 0;
  // Twilight does not begin or end; nothing follows.
  virtual void NoTwilight() = 0;
  // Local decimal hours of the start of morning and the end of evening twilight.
  virtual void Twilight(double morning, double evening) = 0;

 protected:
  ~SunResults() = default;
};

// The Sun's true and apparent place, its rising and setting and astronomical twilight.
//   Given:     Pie  the object's property, where the theory adds or doubles pi
//              observer  latitude, longitude and its direction, zone, zone time (kDaylight
//              adds an hour to the local event times)
//              local  the local date and clock time of the call
//              date  the local calendar date on which the events are sought (as local, or the
//              clock's date as its date text reads)
//   Returned:  through `results`: the place; then the events or NoRiseOrSet; then the twilight
//              or NoTwilight
//   Fails:     overflow for a Greenwich or local month or year beyond int16 and for event
//              seconds that are not a number; results handed over before stay handed over.
void CalcSun(double Pie, const Observer& observer, const LocalInstant& local,
             const LocalInstant& date, SunResults& results);

}  // namespace nuvari
