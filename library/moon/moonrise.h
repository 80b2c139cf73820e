#pragma once
// Moonrise and moonset: the universal times and azimuths of the Moon's rising and setting on
// the Greenwich date of an instant, found from a first estimate and two passes that recompute
// the Moon's position at the estimated moments.
#include <cstdint>

#include "library/ephemeris/context.h"
#include "library/moon/lunar_position.h"
#include "library/timecoord/rise_set_geometry.h"

namespace nuvari {

struct MoonRiseSetResult {
  RiseSetStatus status;  // of the last horizon computation
  // Written only when status is kRisesAndSets:
  double rise_hours, rise_minutes;  // universal time of rising, whole hours and minutes
  double set_hours, set_minutes;    // universal time of setting
  double Azr, Azs;                  // azimuths of rising and setting, radians from north
  // An estimated time within the first or the last hour of the Greenwich day in either pass.
  bool noRise, noSet;
};

// Rising and setting of the Moon.
//   Given:     context  the call's state, with the obliquity already prepared for the instant
//              moon  MoonPosition(context.day_number), the Moon at the instant
//              Y, Mo  the instant's Greenwich year and month
//              day0  whole Greenwich day of the month; phi  latitude, radians
//              lambda_obs  longitude, degrees, east positive
//   Returned:  status; when it is kRisesAndSets also the times, azimuths and flags
//   Fails:     only where the calendar conversions fail.
MoonRiseSetResult MoonRiseSet(EphemerisContext& context, const MoonPositionResult& moon,
                              std::int16_t Y, std::int16_t Mo, double day0, double phi,
                              double lambda_obs);

}  // namespace nuvari
