#pragma once
// The planetary ephemeris method.
#include <cstdint>

#include "library/core/local_instant.h"
#include "library/core/observer.h"

namespace nuvari {

// A planet's place at the instant of the call and its appearance, in the order the results are
// handed over. The distances, the elongation, the size, the phase and the magnitude are rounded
// to the decimals given.
struct PlanetPlace {
  double heliocentric_longitude;  // degrees, 0..360
  double heliocentric_latitude;   // degrees
  double radius_vector;           // distance from the Sun, astronomical units, 5 decimals
  double geocentric_longitude;    // degrees, 0..360, before nutation and aberration
  double geocentric_latitude;     // degrees
  double earth_distance;          // astronomical units, 5 decimals
  double ra;                      // apparent right ascension, hours
  double declination;             // apparent declination, degrees
  double elongation;              // from the Sun, degrees, 2 decimals
  double angular_size;            // arc seconds, 1 decimal
  double phase;                   // illuminated per cent, 3 decimals
  double magnitude;               // visual magnitude, 4 decimals
};

// Receives the results of CalcPlanets once they are all computed.
class PlanetResults {
 public:
  virtual void Place(const PlanetPlace& place) = 0;

 protected:
  ~PlanetResults() = default;
};

// A planet's heliocentric, geocentric and apparent place and its appearance, from the mean
// elements in Planet.dat beside the library file.
//   Given:     Pie  the object's property; local  the local date and clock time
//              observer  the zone alone takes part (the places are geocentric)
//              IP  the planet, 1 Mercury to 8 (the element file's records in order)
//   Returned:  through `results`: the place
//   Fails:     before anything is handed over: type mismatch for an element-file field that does
//              not read as a number; overflow for a Greenwich month or year beyond int16; file
//              not found or input past end of file for a missing or short Planet.dat (read
//              whole first); invalid procedure call for IP outside 1..8 and for an orbit that the
//              elements make impossible (ComputePlanetPosition).
void CalcPlanets(double Pie, const Observer& observer, const LocalInstant& local, std::int16_t IP,
                 PlanetResults& results);

}  // namespace nuvari
