#pragma once
// Rise/set geometry shared by every rising and setting computation, and the rising and setting
// of an object of fixed right ascension and declination.
#include <string_view>

#include "platform/component/text.h"

namespace nuvari {

// Rise/set status; RiseSet reports its value in err1.
enum RiseSetStatus : int {
  kRisesAndSets = 0,
  kNeverRises = 1,
  kNeverSets = -1,
  kNoGeometry = 2,  // observer or object at a pole
};

struct RiseSetGeometry {
  RiseSetStatus status;
  // Produced only when status is kRisesAndSets:
  double Sr, Ss;  // local sidereal times of rising and setting, hours, 0..24
  double Ar, As;  // azimuths of rising and setting, radians from north through east
};

// Sidereal times and azimuths at which an object crosses the horizon lowered by x.
//   Given:     phi  latitude, radians; delta  declination, radians; alpha  right ascension, hours;
//              x  horizon allowance (refraction, semidiameter), radians
//   Returned:  the status; with kRisesAndSets also Sr, Ss (each reduced once by 24 hours) and
//              Ar, As (each reduced once by the turn 6.283185308)
//   Fails:     never; not-a-number in gives status kRisesAndSets with not-a-number times.
RiseSetGeometry RiseSetHourAngles(double phi, double delta, double alpha, double x);

// Local clock times of rising and setting of an object of fixed position on a date.
//   Given and returned:  Lng  longitude, degrees west positive in; -Lng / 15 (hours east) out,
//                        written before anything can fail
//   Given:     PSTD  "S" standard time, any other text daylight time (only when Ptz > 0);
//              Pdate  "MM/DD/YYYY", read strictly; Platz  latitude, degrees;
//              Ptz  hours west of Greenwich; userealtime  "Y" takes the date of the system clock;
//              the right ascension and declination as sexagesimal triples
//   Returned:  err1  the status; with status 0 RiseTime and setTime as "HH:MM", hours 00..23
//              for zones of less than a day; with another status both are left as passed
//   Fails:     type mismatch or overflow of the date fields (Lng already overwritten).
void RiseSet(double& Lng, std::u16string_view PSTD, std::u16string_view Pdate, double Platz,
             double Ptz, std::u16string_view userealtime, double RAhours, double RAminutes,
             double RAseconds, double DECdegrees, double DECminutes, double DECseconds, float& err1,
             component::TextPtr& RiseTime, component::TextPtr& setTime);

}  // namespace nuvari
