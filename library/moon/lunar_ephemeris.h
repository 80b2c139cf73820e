#pragma once
// The lunar ephemeris method.
#include <string_view>

#include "library/core/local_instant.h"
#include "platform/component/text.h"

namespace nuvari {

// The Moon's apparent place, distance, phase, and its rising and setting.
//   Given:     Pie  the object's property; local  the local date and clock time
//              Ptz  zone, hours added to the local time for Greenwich time (west positive)
//              Platz  latitude, degrees, north positive
//   Given and returned:  Lng  longitude, degrees; negated in place when direction is kWest
//              (east positive after the call), before anything can fail
//   Returned:  in this order: Lmoon, Latmoon " D° M' S"" (apparent longitude, latitude),
//              RaMoon "HHhMMmSSs", DecMoon "+DD°MM'SS"", Parallax, Distancetomoon (kilometres,
//              whole), AngDiam, Phase (illuminated fraction); then Moonrise, Moonset " Hh Mm"
//              universal time and AzimuthofRise, AzimuthofSet " D° M'", or "* ERROR *" in
//              Moonrise and Moonset when the Moon does not rise or set; "No Moonrise" /
//              "No Moonset" (with an empty azimuth) for an event too near Greenwich midnight
//   Fails:     overflow for a month or year beyond int16 and for an angle that is not a
//              number or infinite. Outputs written before the failure keep their values.
void CalcMoon(double Pie, const LocalInstant& local, double& Lng, double Ptz, double Platz,
              Direction direction, component::TextPtr& Lmoon, component::TextPtr& Latmoon,
              component::TextPtr& RaMoon, component::TextPtr& DecMoon, double& Distancetomoon,
              component::TextPtr& AngDiam, double& Phase, component::TextPtr& Moonrise,
              component::TextPtr& Moonset, component::TextPtr& AzimuthofRise,
              component::TextPtr& AzimuthofSet, component::TextPtr& Parallax);

}  // namespace nuvari
