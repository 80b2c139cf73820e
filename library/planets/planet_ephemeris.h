#pragma once
// The planetary ephemeris method.
#include <cstdint>
#include <string_view>

#include "library/core/fields.h"
#include "platform/component/text.h"

namespace nuvari {

// A planet's heliocentric, geocentric and apparent place and its appearance, from the mean
// elements in Planet.dat beside the library file.
//   Given:     Pie  the object's property; Pdate, Ptime  local date (month first, day first
//              when edate is true) and clock time "HH:MM" (the system clock is not used)
//              Ptz  zone, hours added to the local time for Greenwich time (west positive)
//              IP  the planet, 1 Mercury to 8 (the element file's records in order)
//              Lng, Platz, PWE, planet  take no part
//   Returned:  in this order: HLongitude, HLatitude " D° M' S"" (heliocentric), RadiusVector
//              (astronomical units, 5 decimals), GLongitude, GLatitude (geocentric), DisEarth
//              (astronomical units, 5 decimals), Ra "HHhMMmSSs", Declination "+DD°MM'SS""
//              (apparent), Elongation (degrees, 2 decimals), AngularSize (arc seconds, 1
//              decimal), Phase (illuminated per cent, 3 decimals), Magnitude
//   Fails:     type mismatch for a date or time field, or an element-file field, that does not
//              read as a number; overflow for a month or year beyond int16; file not found or
//              input past end of file for a missing or short Planet.dat (read whole, before
//              anything is written); invalid procedure call for IP outside 1..8.
void CalcPlanets(double Pie, std::u16string_view Pdate, std::u16string_view Ptime, double Lng,
                 double Ptz, double Platz, std::u16string_view PWE, std::u16string_view planet,
                 std::int16_t IP, component::TextPtr& HLongitude, component::TextPtr& HLatitude,
                 double& RadiusVector, component::TextPtr& GLongitude,
                 component::TextPtr& GLatitude, double& DisEarth, component::TextPtr& Ra,
                 component::TextPtr& Declination, double& AngularSize, double& Elongation,
                 double& Phase, double& Magnitude, Bool16 edate);

}  // namespace nuvari
