#pragma once
// The planetary ephemeris method.
#include <cstdint>

#include "library/core/local_instant.h"

namespace nuvari {

// The results of CalcPlanets, in the order they are written.
struct PlanetEphemeris {
  double heliocentric_longitude, heliocentric_latitude;  // radians
  double radius_vector;                                  // astronomical units, 5 decimals
  double geocentric_longitude, geocentric_latitude;      // radians
  double earth_distance;                                 // astronomical units, 5 decimals
  double ra, declination;                                // apparent, radians
  double elongation;                                     // degrees, 2 decimals
  double angular_size;                                   // arc seconds, 1 decimal
  double phase;                                          // illuminated per cent, 3 decimals
  double magnitude;                                      // 4 decimals
};

// A planet's heliocentric, geocentric and apparent place and its appearance, from the mean
// elements in Planet.dat beside the library file.
//   Given:     Pie  the object's property; local  the local date and clock time
//              Ptz  zone, hours added to the local time for Greenwich time (west positive)
//              IP  the planet, 1 Mercury to 8 (the element file's records in order)
//   Returned:  the results, written in this order: HLongitude, HLatitude " D° M' S""
//   (heliocentric), RadiusVector
//              (astronomical units, 5 decimals), GLongitude, GLatitude (geocentric), DisEarth
//              (astronomical units, 5 decimals), Ra "HHhMMmSSs", Declination "+DD°MM'SS""
//              (apparent), Elongation (degrees, 2 decimals), AngularSize (arc seconds, 1
//              decimal), Phase (illuminated per cent, 3 decimals), Magnitude
//   Fails:     type mismatch for an element-file field that does not read as a number; overflow for
//   a month or year beyond int16; file not found or
//              input past end of file for a missing or short Planet.dat (read whole, before
//              anything is written); invalid procedure call for IP outside 1..8.
PlanetEphemeris CalcPlanets(double Pie, const LocalInstant& local, double Ptz, std::int16_t IP);

}  // namespace nuvari
