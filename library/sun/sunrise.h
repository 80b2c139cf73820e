#pragma once
// Sunrise, sunset and their azimuths, and astronomical twilight, for the solar ephemeris.
#include "library/core/local_instant.h"
#include "library/ephemeris/context.h"
#include "library/ephemeris/solar_position.h"
#include "library/timecoord/rise_set_geometry.h"

namespace nuvari {

// Horizon allowance: 34' refraction and about 16.17' solar semi-diameter, radians.
inline constexpr double kSunHorizonAllowance = 0.014593;

// The observer and the local calendar date of a CalcSun call.
struct SunObserver {
  double phi;        // latitude, radians
  double lon_hours;  // longitude east-positive, hours
  double month;      // local calendar date as read from the date text
  double day;
  double year;
};

// A clock time as whole hours, whole minutes and seconds.
struct ClockTime {
  double h, m, s;
};

struct SunRiseSetResult {
  RiseSetStatus status;  // of the last RiseSetHourAngles
  // Produced only when status is kRisesAndSets:
  ClockTime rise_ut, set_ut;  // universal times, seconds to tenths
  double Ar, As;              // azimuths of rising and setting, radians from north through east
};

// Rising and setting of the Sun on the observer's local date: a first pass with the apparent
// position at the instant of the call (the context's day number D; `sun` is SolarPosition(D),
// which the call has already), a second pass per event at its provisional time. The sidereal
// times are turned into universal time on the local calendar date.
//   Fails: an overflow when the local month or year does not fit an int16.
SunRiseSetResult SunRiseSet(EphemerisContext& context, const SolarPositionResult& sun,
                            const SunObserver& observer);

// Local clock time of an event from its universal time: the zone shift chosen by the direction
// (kWest subtracts Ptz, kEast gives 24 - Ptz + h, unmarked no shift), one hour more for
// kDaylight, seconds rounded halves to even with their carries, and the hour brought into 0..24.
// A zone that is not a whole number of hours shifts the hour by its whole hours and the minutes
// by its fraction to the nearest minute (FractionalZoneInWholeMinutes), the minutes carried into
// the hour, so that the hour is a whole clock hour.
//   Fails:     overflow for seconds that are not a number.
ClockTime LocalClockTime(ClockTime ut, double Ptz, Direction direction, ZoneTime zone_time);

struct TwilightTimes {
  bool ok;         // false when the Sun never reaches the horizon or 18 degrees below it
  double morning;  // local decimal hours of the start of morning twilight
  double evening;  // local decimal hours of the end of evening twilight
};

// Astronomical twilight from the local sunrise and sunset (hours and minutes), the latitude
// phi in radians and the Sun's apparent declination in degrees.
TwilightTimes SunTwilight(const ClockTime& rise, const ClockTime& set, double phi,
                          double declination);

}  // namespace nuvari
