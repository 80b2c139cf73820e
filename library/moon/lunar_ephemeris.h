#pragma once
// The lunar ephemeris method.
#include <string_view>

#include "library/core/fields.h"
#include "platform/component/text.h"

namespace nuvari {

// The Moon's apparent place, distance, phase, and its rising and setting.
//   Given:     Pie  the object's property; Pdate, Ptime  local date (month first, day first
//              when edate is true) and clock time "HH:MM" (the system clock is not used)
//              Ptz  zone, hours added to the local time for Greenwich time (west positive)
//              Platz  latitude, degrees, north positive
//   Given and returned:  Lng  longitude, degrees; negated in place when PWE is exactly "W"
//              (east positive after the call), before anything can fail
//   Returned:  in this order: Lmoon, Latmoon " D° M' S"" (apparent longitude, latitude),
//              RaMoon "HHhMMmSSs", DecMoon "+DD°MM'SS"", Parallax, Distancetomoon (kilometres,
//              whole), AngDiam, Phase (illuminated fraction); then Moonrise, Moonset " Hh Mm"
//              universal time and AzimuthofRise, AzimuthofSet " D° M'", or "* ERROR *" in
//              Moonrise and Moonset when the Moon does not rise or set; "No Moonrise" /
//              "No Moonset" (with an empty azimuth) for an event too near Greenwich midnight
//   Fails:     type mismatch for a date or time field that does not read as a number;
//              overflow for a month or year beyond int16 and for an angle that is not a
//              number or infinite. Outputs written before the failure keep their values.
void CalcMoon(double Pie, std::u16string_view Pdate, std::u16string_view Ptime, double& Lng,
              double Ptz, double Platz, std::u16string_view PWE, component::TextPtr& Lmoon,
              component::TextPtr& Latmoon, component::TextPtr& RaMoon, component::TextPtr& DecMoon,
              double& Distancetomoon, component::TextPtr& AngDiam, double& Phase,
              component::TextPtr& Moonrise, component::TextPtr& Moonset,
              component::TextPtr& AzimuthofRise, component::TextPtr& AzimuthofSet,
              component::TextPtr& Parallax, Bool16 edate);

}  // namespace nuvari
